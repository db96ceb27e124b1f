#include "platform/visit_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/env.h"
#include "platform/ofd_lock.h"
#include "platform/pause.h"

namespace vt {

namespace {

constexpr int kPollMs = 100;

// Opens (creating when possible) the lock file of the game directory. Read-only is enough for a
// shared lock, so a directory the node may not write still lets it hold one when the file exists.
int openLockFile(bool needWrite, int* err) {
  std::string path = env().resolve(kVisitLockFile);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && !needWrite) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  *err = fd < 0 ? errno : 0;
  return fd;
}

}  // namespace

VisitLock& VisitLock::operator=(VisitLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void VisitLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the OFD lock
  fd_ = -1;
}

Status holdVisitLock(VisitLock* lock, int waitMs) {
  lock->release();
  int err = 0;
  int fd = openLockFile(false, &err);
  if (fd < 0) return Status::fromErrno(err, "open", kVisitLockFile);
  int64_t start = env().monotonicMs();
  for (;;) {
    err = setOfdLock(fd, F_RDLCK, 0, 0, false);
    if (err == 0) {
      lock->fd_ = fd;
      return {};
    }
    if ((err != EAGAIN && err != EACCES) || env().monotonicMs() - start >= waitMs) {
      ::close(fd);
      return Status::error(kAccessDenied, "lock", kVisitLockFile);
    }
    pauseMs(kPollMs);
  }
}

Status tryHoldUniverseLock(VisitLock* lock, VisitLockHolder* holder) {
  lock->release();
  *holder = VisitLockHolder::None;
  int err = 0;
  int fd = openLockFile(true, &err);
  if (fd < 0) return Status::fromErrno(err, "open", kVisitLockFile);
  err = setOfdLock(fd, F_WRLCK, 0, 0, false);
  if (err == 0) {
    lock->fd_ = fd;
    return {};
  }
  if (err == EAGAIN || err == EACCES) {
    // A shared holder blocks an exclusive request as "read lock"; another Worldgen as "write lock".
    *holder = ofdLockInTheWay(fd, F_WRLCK, 0, 0) == F_WRLCK ? VisitLockHolder::Worldgen : VisitLockHolder::Visits;
    ::close(fd);
    return Status::error(kAccessDenied, "lock", kVisitLockFile);
  }
  ::close(fd);
  return Status::fromErrno(err, "lock", kVisitLockFile);
}

}  // namespace vt
