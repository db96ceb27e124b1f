// Descriptors of game files kept open between operations, so that the next operation on a file asks
// its name once (stat) instead of opening and closing it again: every record read, record write and
// free-list check of a node opens one of a few files, and under many nodes those opens and closes
// were a good part of the store's work.
//
// A kept descriptor is used again only while the name still leads to the same file: the same device
// and inode, and the same owner and permissions. A file replaced by rename, removed, made read-only or
// reached from another working directory fails that test, and the name is opened afresh. Each thread
// keeps its own few (the name locks are per thread too), the least recently used going first. A kept
// descriptor is closed when its last user lets go of it; a replaced file's is closed only after the
// thread's last lock, as the store does for every file it replaces (posix_env.cpp).
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

namespace vt {

class KeptDescriptor {
 public:
  using Closer = void (*)(int fd);
  KeptDescriptor(int fd, Closer closer) : fd_(fd), closer_(closer) {}
  ~KeptDescriptor() { closer_(fd_); }
  KeptDescriptor(const KeptDescriptor&) = delete;
  KeptDescriptor& operator=(const KeptDescriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
  Closer closer_;
};

// The kept descriptor of `path`, if one is kept, may serve an open for writing when `write`, and
// `now` (the status of the name, just taken) shows the same file. A kept one that fails the test is
// forgotten.
std::shared_ptr<KeptDescriptor> findKept(const std::string& path, bool write, const struct stat& now);
// Keeps fd, just opened under `path` with status `st`, and returns it; it is closed by `closer`.
std::shared_ptr<KeptDescriptor> keepOpen(const std::string& path, int fd, bool write, const struct stat& st,
                                         KeptDescriptor::Closer closer);
// Whether a descriptor of `path` is kept (a cheap test before a stat).
bool isKept(const std::string& path);
// Forgets the kept descriptor of `path`: the name is about to lead elsewhere. Whether one was kept.
bool forgetKept(const std::string& path);

}  // namespace vt
