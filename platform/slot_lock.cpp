/*
 * Locks single bytes of a lock file, one descriptor for each held slot. tryHoldSlotLock opens the
 * file afresh and hands the descriptor to the SlotLock only on success; closing it is what
 * unlocks.
 */
#include "platform/slot_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/env.h"
#include "platform/ofd_lock.h"

namespace vt {

namespace {

int openLockFile(const std::string& name, int* err) {
  std::string path = env().resolve(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  *err = fd < 0 ? errno : 0;
  return fd;
}

}  // namespace

SlotLock& SlotLock::operator=(SlotLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    slot_ = other.slot_;
    other.fd_ = -1;
    other.slot_ = 0;
  }
  return *this;
}

void SlotLock::release() {
  if (fd_ >= 0) ::close(fd_);  // the only descriptor of its open file description: the lock goes with it
  fd_ = -1;
  slot_ = 0;
}

Status tryHoldSlotLock(const std::string& lockFile, int slot, SlotLock* lock) {
  lock->release();
  int err = 0;
  int fd = openLockFile(lockFile, &err);
  if (fd < 0) return Status::fromErrno(err, "open", lockFile);
  // The range is one byte at offset `slot`. A lock may lie past the end of the file, so nothing
  // has to be written to it.
  if (err = setOfdLock(fd, F_WRLCK, slot, 1, false); err != 0) {
    ::close(fd);
    if (err == EAGAIN || err == EACCES) return Status::error(kAccessDenied, "lock", lockFile);
    return Status::fromErrno(err, "lock", lockFile);
  }
  lock->fd_ = fd;
  lock->slot_ = slot;
  return {};
}

// Only probes and takes no lock, but creates a missing file. A file that cannot be opened counts
// as not held.
bool isSlotLockHeld(const std::string& lockFile, int slot) {
  int err = 0;
  int fd = openLockFile(lockFile, &err);
  if (fd < 0) return false;
  bool held = ofdLockInTheWay(fd, F_WRLCK, slot, 1) != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace vt
