// The visit lock: how the programs that use a game directory see each other.
//
// Every node's visit (Vt4471, from start-up to shut-down) holds a shared lock on "Vt4471.Lck" in the
// game directory for its whole run. Worldgen needs the lock exclusively to replace the universe, and
// never waits for it: while anybody plays, it refuses. A node that starts while a universe is being
// made waits for the shared lock (a few seconds at most) and then plays on the new universe. The
// maintenance run (VtEvent) holds it exclusively as well, after waiting for the visits to end
// (service_lock.h).
//
// The lock is a POSIX open-file-description lock on the whole file, so it belongs to the descriptor
// kept in the VisitLock: it is not lost when the program opens and closes the same file elsewhere, and
// the kernel drops it when the process ends in any way, a crash included. The file itself carries no
// data and is never removed (removing it would let a newcomer lock a new file while others hold the
// old one).
#pragma once

#include "platform/status.h"

namespace vt {

inline constexpr const char* kVisitLockFile = "Vt4471.Lck";

// Who holds the lock against a request that could not be granted.
enum class VisitLockHolder {
  None,      // nobody: the lock was granted
  Visits,    // one or more nodes or a maintenance run (shared holders)
  Worldgen,  // a universe is being made (the exclusive holder)
};

// One held lock. Move-only; released by release() or when destroyed.
class VisitLock {
 public:
  VisitLock() = default;
  ~VisitLock() { release(); }
  VisitLock(VisitLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  VisitLock& operator=(VisitLock&& other) noexcept;
  VisitLock(const VisitLock&) = delete;
  VisitLock& operator=(const VisitLock&) = delete;

  bool held() const { return fd_ >= 0; }
  void release();

 private:
  friend Status holdVisitLock(VisitLock*, int);
  friend Status tryHoldUniverseLock(VisitLock*, VisitLockHolder*);
  int fd_ = -1;
};

// For Vt4471 (the whole visit) and VtEvent (the whole run): takes the lock shared. While Worldgen holds
// it, waits (sleeping, polling every 100 ms) up to waitMs. Errors: kAccessDenied with op "lock" when the
// wait ran out; the open's error when the lock file can neither be opened nor created (a read-only
// directory without the file), in which case the caller may go on without the lock.
Status holdVisitLock(VisitLock* lock, int waitMs = 30000);

// For Worldgen: takes the lock exclusively without waiting. When somebody else holds it, returns
// kAccessDenied with op "lock" and says who in *holder. Creates the lock file when missing.
Status tryHoldUniverseLock(VisitLock* lock, VisitLockHolder* holder);

}  // namespace vt
