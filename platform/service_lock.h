// The maintenance run's claim on the game directory.
//
// VtEvent must never work on the universe while a node plays, and two runs must never overlap. It takes
// the visit lock (visit_lock.h) exclusively, as Worldgen does, but it may have to wait for callers to
// finish their visits, and an exclusive request does not stop new shared holders from arriving: on a
// busy BBS the run could wait forever. So, before it waits, the run also holds an exclusive lock on a
// second file, "VtEvent.Lck". A door that starts meanwhile sees that lock, tells its caller the universe
// is being serviced and ends the visit; the nodes already playing drain, and the run gets the visit
// lock. The second lock also tells a door apart from Worldgen's (which it simply waits out) and keeps a
// second maintenance run out.
//
// Both are open-file-description locks that the kernel drops when the process ends in any way.
#pragma once

#include <functional>
#include <string>

#include "platform/status.h"
#include "platform/visit_lock.h"

namespace vt {

inline constexpr const char* kServiceLockFile = "VtEvent.Lck";

// What a maintenance run is waiting for.
enum class ServiceWait {
  OtherRun,  // another maintenance run holds VtEvent.Lck
  Visits,    // nodes are playing (or a program holds the visit lock shared)
  Worldgen,  // a universe is being made
};

// Both locks of one maintenance run. Move-only; released when destroyed.
class ServiceLock {
 public:
  ServiceLock() = default;
  ~ServiceLock() { release(); }
  ServiceLock(ServiceLock&& other) noexcept;
  ServiceLock& operator=(ServiceLock&& other) noexcept;
  ServiceLock(const ServiceLock&) = delete;
  ServiceLock& operator=(const ServiceLock&) = delete;

  bool held() const { return markFd_ >= 0 && visit_.held(); }
  void release();

 private:
  friend Status holdServiceLock(ServiceLock*, int, const std::function<void(ServiceWait)>&);
  int markFd_ = -1;
  VisitLock visit_;
};

// Takes both locks, waiting up to waitMs (sleeping, polling every 100 ms). `waiting` is called once
// each time what the run waits for changes. Errors: kAccessDenied with op "lock" when the wait ran out
// (nothing is held then); the open's error when a lock file can be neither opened nor created.
Status holdServiceLock(ServiceLock* lock, int waitMs, const std::function<void(ServiceWait)>& waiting);

// For a door at start-up: whether a maintenance run holds (or is waiting for) the game directory.
bool serviceRunning();

// For a door at start-up: takes the visit lock shared as holdVisitLock does, but gives up at once, with
// *serviced set, when a maintenance run holds the directory or starts to wait for it.
Status holdVisitLockUnlessServiced(VisitLock* lock, bool* serviced, int waitMs = 30000);

}  // namespace vt
