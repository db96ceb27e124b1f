// Open-file-description locks (fcntl F_OFD_*), the one kind of lock every lock file of the game uses.
// They belong to the open file, not to the process: closing another descriptor of the same file does
// not drop them, a child of fork() does not inherit them as its own, and they die with the last
// descriptor of their open file, so a killed node leaves nothing to clean up.
#pragma once

#include <sys/types.h>

namespace vt {

// Takes a lock of `type` (F_RDLCK, F_WRLCK) on `length` bytes from `start` (0: to the end and beyond),
// or lets go of it with F_UNLCK; waits for it when `wait`. 0, or the errno (EAGAIN or EACCES: another
// open file holds it).
int setOfdLock(int fd, short type, off_t start, off_t length, bool wait);

// The kind of lock another open file holds there that stands in the way of `type`; F_UNLCK when
// none does, or when the question cannot be asked.
short ofdLockInTheWay(int fd, short type, off_t start, off_t length);

}  // namespace vt
