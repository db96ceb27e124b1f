// Locks on the names of the game directory's files, kept in one lock file beside them.
//
// Why not lock the data file itself. Whole-file rewrites replace a file by rename. A node that waited
// for a lock on the old file wakes up holding a lock on a file nobody reads any more: it has to notice
// (compare inodes), open the new file and queue again, and with many nodes rewriting one busy file it
// can lose that race over and over. A lock that lives on the name does not move when the file is
// replaced, so a waiter that is granted it simply opens what the name holds now.
//
// So each name has one byte of the lock file "VtStore.Lck" (VtStore because Vt4471.Lck, VtEvent.Lck
// and Player.Lck already have their own jobs): the byte at offset hash(upper-case name), locked shared
// to read and exclusive to change with an open-file-description lock (fcntl F_OFD_SETLKW). OFD locks
// belong to the open file description, not to the process: they die with the process however it
// ends (a kill -9 leaves nothing to clean up), and two descriptors opened separately exclude each
// other even inside one process, so threads exclude each other too. Every lock is taken through a
// descriptor of its own (kept in a small pool to spare the open and close), never through a shared
// one: locks taken through one description would merge and the first unlock would drop them all.
//
// The hash spreads names over 2^46 bytes; two names that met on one byte would only make one wait
// for the other, except where one operation holds both at once, which the store's fixed lock order
// names explicitly (store/store_merge.cpp), and which a collision among the store's few dozen names
// cannot reach in practice (about one chance in 10^10).
//
// The lock file holds no data, is never removed and never replaced (removing it would let a newcomer
// lock a new file while others hold the old one). Where it can be neither opened nor created (a
// read-only game directory) the caller falls back to locking the data file itself.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vt {

inline constexpr const char* kNameLockFile = "VtStore.Lck";

class NameLocks {
 public:
  // `lockPath` is the lock file's path (made on first use).
  explicit NameLocks(std::string lockPath) : path_(std::move(lockPath)) {}
  ~NameLocks();
  NameLocks(const NameLocks&) = delete;
  NameLocks& operator=(const NameLocks&) = delete;

  // The byte that stands for the name (case and '\\' vs '/' do not matter).
  static off_t rangeOf(std::string_view dosName);

  // Waits for the name's lock; *fd is the descriptor that holds it, to be given back to release().
  // kFileNotFound with op "open" when the lock file cannot be opened (the caller falls back).
  Status acquire(std::string_view dosName, bool exclusive, int* fd, off_t* range);
  void release(int fd, off_t range);

 private:
  int takeDescriptor();
  std::string path_;
  std::mutex mu_;
  std::vector<int> idle_;
  unsigned generation_ = 0;  // fork generation the idle descriptors belong to
};

}  // namespace vt
