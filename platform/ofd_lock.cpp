/*
 * Sets and queries byte-range locks owned by the open file description, using Linux fcntl().
 */
#include "platform/ofd_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace vt {

namespace {
struct flock range(short type, off_t start, off_t length) {
  // The braces zero l_pid, which the OFD commands require.
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  return fl;
}
}  // namespace

int setOfdLock(int fd, short type, off_t start, off_t length, bool wait) {
  struct flock fl = range(type, start, length);
  int rc;
  // A signal can interrupt the wait, so EINTR tries again.
  do rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

short ofdLockInTheWay(int fd, short type, off_t start, off_t length) {
  struct flock fl = range(type, start, length);
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return F_UNLCK;
  return fl.l_type;
}

}  // namespace vt
