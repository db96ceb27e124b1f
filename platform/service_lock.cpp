/*
 * Takes and probes the two locks that keep a maintenance run and the playing nodes apart.
 * holdServiceLock claims the mark file first and keeps it while it polls for the visit lock;
 * holdVisitLockUnlessServiced looks at that mark before each try, so doors give way to a run that
 * is still waiting. Both loops try at least once, even with a wait of 0, and check the time only
 * after a failed try.
 */
#include "platform/service_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/env.h"
#include "platform/ofd_lock.h"

namespace vt {

namespace {

constexpr int kPollMs = 100;

// POSIX lets a lock conflict be reported as either of these; any other error is a real failure.
bool busy(int err) { return err == EAGAIN || err == EACCES; }

}  // namespace

ServiceLock::ServiceLock(ServiceLock&& other) noexcept : markFd_(other.markFd_), visit_(std::move(other.visit_)) {
  other.markFd_ = -1;
}

ServiceLock& ServiceLock::operator=(ServiceLock&& other) noexcept {
  if (this != &other) {
    release();
    markFd_ = other.markFd_;
    visit_ = std::move(other.visit_);
    other.markFd_ = -1;
  }
  return *this;
}

// The visit lock goes first, so a run that gets the mark next does not find this one's visit lock
// in its way. Calling it again does nothing more to the mark.
void ServiceLock::release() {
  visit_.release();
  if (markFd_ >= 0) ::close(markFd_);
  markFd_ = -1;
}

Status holdServiceLock(ServiceLock* lock, int waitMs, const std::function<void(ServiceWait)>& waiting) {
  lock->release();
  std::string path = env().resolve(kServiceLockFile);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::fromErrno(errno, "open", kServiceLockFile);
  int64_t start = env().monotonicMs();
  bool reported = false;
  ServiceWait last = ServiceWait::OtherRun;
  auto waitFor = [&](ServiceWait what) {
    if (!reported || what != last) waiting(what);
    reported = true;
    last = what;
  };
  // Once set, the mark stays locked through all later rounds; only the visit lock is tried again.
  bool marked = false;
  for (;;) {
    if (!marked) {
      int err = setOfdLock(fd, F_WRLCK, 0, 0, false);
      if (err == 0) marked = true;
      else if (!busy(err)) {
        ::close(fd);
        return Status::fromErrno(err, "lock", kServiceLockFile);
      } else {
        waitFor(ServiceWait::OtherRun);
      }
    }
    if (marked) {
      VisitLockHolder holder = VisitLockHolder::None;
      Status s = tryHoldUniverseLock(&lock->visit_, &holder);
      if (s) {
        // The descriptor passes to the ServiceLock only when both locks are held; until then each
        // error return closes it here.
        lock->markFd_ = fd;
        return {};
      }
      if (holder == VisitLockHolder::None) {
        ::close(fd);
        return s;
      }
      waitFor(holder == VisitLockHolder::Worldgen ? ServiceWait::Worldgen : ServiceWait::Visits);
    }
    if (env().monotonicMs() - start >= waitMs) {
      ::close(fd);
      return Status::error(kAccessDenied, "lock", marked ? kVisitLockFile : kServiceLockFile);
    }
    env().sleepMs(kPollMs);
  }
}

bool serviceRunning() {
  if (!env().fileExists(kServiceLockFile)) return false;
  int fd = ::open(env().resolve(kServiceLockFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Asking for a shared lock finds only an exclusive holder in the way. Closing this descriptor
  // afterwards leaves the holder's lock alone, because the lock belongs to another open file
  // description.
  bool held = ofdLockInTheWay(fd, F_RDLCK, 0, 0) != F_UNLCK;
  ::close(fd);
  return held;
}

Status holdVisitLockUnlessServiced(VisitLock* lock, bool* serviced, int waitMs) {
  *serviced = false;
  int64_t start = env().monotonicMs();
  for (;;) {
    if (serviceRunning()) {
      *serviced = true;
      lock->release();
      return Status::error(kAccessDenied, "lock", kServiceLockFile);
    }
    // Tried without waiting, so that the loop here does the waiting and looks for a maintenance
    // run in every round.
    Status s = holdVisitLock(lock, 0);
    if (s || s.op != "lock") {
      // A run that started between the look and the lock waits for this visit; the visit stands.
      return s;
    }
    if (env().monotonicMs() - start >= waitMs) return s;
    env().sleepMs(kPollMs);
  }
}

}  // namespace vt
