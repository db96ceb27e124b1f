// The real Env.
//
// Locking. Every node of the BBS opens the same data files. A lock is taken on the file's name, as a
// byte of one lock file (platform/name_locks.h says why and how), before the file is opened, and let go
// when the File is destroyed or unlocked. POSIX record locks taken with F_SETLK would belong to the
// process and vanish when *any* descriptor of the file is closed; open-file-description locks
// (F_OFD_SETLKW) belong to the descriptor, so every lock here is an OFD lock.
//
// Only where the lock file cannot be opened does a lock go on the data file itself, as it did before
// the lock file existed: a node that waited for the lock on a file that was then replaced by rename
// compares the descriptor's inode with the name's, and opens and locks the new file again.
//
// Descriptors. A file opened under its name as written stays open for the next operation on it, for
// as long as the name leads to the same file (kept_files.h): one stat instead of an open and a close.
//
// Durability. replaceFile flushes the temporary file before the rename (a crash then leaves the old
// file or the new one, never a torn one), under the caller's lock because the next holder must read
// the new version, except where the filesystem orders the rename after the data itself
// (rename_order.h): there, as for the flush of the directory, which only makes the rename last, the
// flush waits until the thread has let go of its last lock, so no other node waits for it.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <unordered_map>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/env.h"
#include "platform/game_log.h"
#include "platform/kept_files.h"
#include "platform/name_locks.h"
#include "platform/ofd_lock.h"
#include "platform/rename_order.h"
#include "platform/random.h"

namespace vt {

namespace {

// Name locks this thread holds, and the files and directories whose flush waits until it holds none.
thread_local int t_heldLocks = 0;
thread_local std::vector<std::string> t_pendingDirSyncs;
struct PendingSync {
  int fd;
  std::string name;
};
thread_local std::vector<PendingSync> t_pendingFileSyncs;
// Files replaced by a rename under a lock, held open until the last lock goes (keptUntilUnlocked).
thread_local std::vector<int> t_replacedFiles;

void syncDirectory(const std::string& dir) {
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void lockTaken() { ++t_heldLocks; }

// Runs the flushes that waited for the last lock: files first, then the directories that name them.
void lockReleased() {
  if (--t_heldLocks > 0) return;
  std::vector<PendingSync> files;
  files.swap(t_pendingFileSyncs);
  for (const PendingSync& p : files) {
    // The new file is in place and other nodes may already read it; a flush the disk refuses now
    // cannot be undone, only told (the rename itself is ordered after the data, see rename_order.h,
    // or the file is one a power failure may lose: File::syncAfterLocks).
    if (::fsync(p.fd) != 0) logFailure(Status::error(kDiskWriteError, "flush", p.name));
    ::close(p.fd);
  }
  std::vector<std::string> dirs;
  dirs.swap(t_pendingDirSyncs);
  for (const std::string& d : dirs) syncDirectory(d);
  std::vector<int> replaced;
  replaced.swap(t_replacedFiles);
  for (int fd : replaced) ::close(fd);
}

// A rename over a file frees the old file's blocks and inode when nothing holds it open, and on ext4
// that costs more than the rename itself. Under a lock the old file is held open across the rename
// and let go with the last lock, so the freeing happens when no other node waits. Returns the
// descriptor to hand to keptUntilUnlocked once the rename is done (-1: nothing to keep).
// A few are kept at most, so that a long run of replacements under one lock never runs the process out
// of descriptors.
constexpr std::size_t kReplacedFilesKept = 16;

int holdForRename(const std::string& target) {
  if (t_heldLocks == 0 || t_replacedFiles.size() >= kReplacedFilesKept) return -1;
  return ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

void keptUntilUnlocked(int fd) {
  if (fd < 0) return;
  if (t_heldLocks > 0) t_replacedFiles.push_back(fd);
  else ::close(fd);
}

// rename(2), with the file it replaces let go as above; `name` is the game's name for the error. A
// descriptor of the file kept for the next operation (kept_files.h) is let go the same way, after
// the last lock, so it holds the file by itself.
Status renameOver(const std::string& from, const std::string& to, std::string_view name) {
  const int kept = forgetKept(to) ? -1 : holdForRename(to);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int e = errno;
    if (kept >= 0) ::close(kept);
    return Status::fromErrno(e, "rename", name);
  }
  keptUntilUnlocked(kept);
  return {};
}

void syncDirectoryAfterLocks(const std::string& dir) {
  if (t_heldLocks == 0) return syncDirectory(dir);
  if (std::find(t_pendingDirSyncs.begin(), t_pendingDirSyncs.end(), dir) == t_pendingDirSyncs.end())
    t_pendingDirSyncs.push_back(dir);
}

// Flushes fd now, or after the thread's last lock when the rename that follows keeps the order itself.
// Takes over fd either way (closes it, now or then).
// A few wait at most, as for the replaced files held open: past them a flush runs at once.
constexpr std::size_t kFlushesWaiting = 16;

Status syncForRename(int fd, bool deferable, const std::string& name) {
  if (deferable && t_heldLocks > 0 && t_pendingFileSyncs.size() < kFlushesWaiting) {
    t_pendingFileSyncs.push_back({fd, name});
    return {};
  }
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok ? Status{} : Status::error(kDiskWriteError, "flush", name);
}

// A name lock held through NameLocks; released (and counted) once.
class HeldName : public NameLock {
 public:
  HeldName(std::shared_ptr<NameLocks> locks, int fd, off_t range) : locks_(std::move(locks)), fd_(fd), range_(range) {
    if (fd_ >= 0) lockTaken();
  }
  ~HeldName() override { release(); }
  void release() {
    if (fd_ < 0) return;
    locks_->release(fd_, range_);
    fd_ = -1;
    lockReleased();
  }

 private:
  std::shared_ptr<NameLocks> locks_;
  int fd_;
  off_t range_;
};

class PosixFile : public File {
 public:
  // `size` is the size seen at the open; `held` the name lock, if any; `kept` the kept descriptor that
  // fd belongs to (kept_files.h), if it is one.
  PosixFile(int fd, std::shared_ptr<KeptDescriptor> kept, std::string name, uint64_t size,
            std::unique_ptr<HeldName> held)
      : fd_(fd), kept_(std::move(kept)), name_(std::move(name)), size_(size), held_(std::move(held)) {}
  ~PosixFile() override {
    // The lock goes first: closing the last descriptor of a file that a rename replaced frees the old
    // file's blocks, which need not keep the other nodes waiting.
    held_.reset();
    if (!kept_) ::close(fd_);
  }

  Status readAt(uint64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    std::size_t done = 0;
    while (done < n) {
      ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return Status::error(kDiskReadError, "read", name_);
      }
      if (r == 0) break;
      done += static_cast<std::size_t>(r);
    }
    *got = done;
    return {};
  }

  Status writeAt(uint64_t offset, const void* buf, std::size_t n) override {
    knownSize_ = false;
    std::size_t done = 0;
    while (done < n) {
      ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        int e = errno;
        return Status::error(e == EBADF ? kFileNotOpen : e == EACCES ? kAccessDenied : kDiskWriteError,
                             "write", name_);
      }
      if (r == 0) return Status::error(kDiskWriteError, "write", name_);
      done += static_cast<std::size_t>(r);
    }
    return {};
  }

  Status size(uint64_t* out) override {
    // Nobody else changes the size while the name is locked, so the size seen at the open holds
    // until this file writes; a file read without the lock is read as it was at the open.
    if (knownSize_) {
      *out = size_;
      return {};
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Status::fromErrno(errno, "stat", name_);
    *out = static_cast<uint64_t>(st.st_size);
    return {};
  }

  Status truncate(uint64_t length) override {
    knownSize_ = false;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return Status::error(kDiskWriteError, "truncate", name_);
    return {};
  }

  // The data and what reading it back needs (the size, where the blocks are); the times of the last
  // change are left for the next writeback, which spares most flushes a second write to the disk.
  Status sync() override {
    if (::fdatasync(fd_) != 0) return Status::error(kDiskWriteError, "flush", name_);
    return {};
  }

  Status syncAfterLocks() override {
    int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return sync();
    return syncForRename(copy, true, name_);
  }

  void unlock() override { held_.reset(); }

  const std::string& name() const override { return name_; }

 private:
  int fd_;
  std::shared_ptr<KeptDescriptor> kept_;
  std::string name_;
  uint64_t size_;
  bool knownSize_ = true;
  std::unique_ptr<HeldName> held_;
};

std::string baseName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Writes all of content at the start of fd.
Status writeAllAtStart(int fd, std::string_view content, std::string_view name) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t w = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return Status::error(kDiskWriteError, "write", name);
    done += static_cast<std::size_t>(w);
  }
  return {};
}

// Writes all of content at the start of fd, cuts the file there and, when `flush`, flushes it.
Status writeWhole(int fd, std::string_view content, std::string_view name, bool flush) {
  if (Status s = writeAllAtStart(fd, content, name); !s) return s;
  if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) return Status::error(kDiskWriteError, "write", name);
  // The data and the size and block map that reading it needs: a second write of the same size over
  // blocks the first one placed costs only the data.
  if (flush && ::fdatasync(fd) != 0) return Status::error(kDiskWriteError, "flush", name);
  return {};
}

// A replacement written and flushed with no lock held (Env::prepareReplacement). Flushed before the
// rename on every filesystem: the flush costs the other nodes nothing here. Written under the lock
// (again, after the file changed in between, or first, by a node that expects the file to change), it
// is flushed only after the lock where the rename keeps the data's order, as replaceFile does:
// otherwise that flush is what every other node waits for.
class PosixPrepared : public PreparedFile {
 public:
  PosixPrepared(const Env* env, std::string name, std::string tmp, std::string dir, int fd, bool orderedRename)
      : env_(env), name_(std::move(name)), tmp_(std::move(tmp)), dir_(std::move(dir)), fd_(fd),
        orderedRename_(orderedRename) {}
  ~PosixPrepared() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(tmp_.c_str());
  }
  Status rewrite(std::string_view content) override {
    if (fd_ < 0) return Status::error(kDiskWriteError, "write", name_);
    flushAfterLocks_ = orderedRename_ && t_heldLocks > 0;
    return writeWhole(fd_, content, name_, !flushAfterLocks_);
  }
  Status commit() override {
    if (committed_ || fd_ < 0) return Status::error(kDiskWriteError, "rename", name_);
    const int fd = fd_;
    fd_ = -1;
    if (Status s = renameOver(tmp_, env_->resolve(name_), name_); !s) {
      ::close(fd);
      return s;
    }
    committed_ = true;
    // The file's own flush after the lock carries the rename with it (see replaceFile).
    if (flushAfterLocks_) return syncForRename(fd, true, name_);
    ::close(fd);
    syncDirectoryAfterLocks(dir_);
    return {};
  }
  uint64_t fileId() const override {
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
  }

 private:
  const Env* env_;
  std::string name_, tmp_, dir_;
  int fd_;
  bool orderedRename_;
  bool flushAfterLocks_ = false;
  bool committed_ = false;
};

class PosixEnv : public Env {
 public:
  explicit PosixEnv(std::string dir)
      : dir_(std::move(dir)),
        locks_(std::make_shared<NameLocks>(join(dir_, kNameLockFile))),
        orderedRename_(renameKeepsDataOrder(dir_)) {
    random_.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(::getpid()) << 32));
  }

  std::string gameDir() const override { return dir_; }

  // The directory and the name within it, as written.
  void splitName(std::string_view dosName, std::string* dir, std::string* base) const {
    std::string name(dosName);
    for (char& c : name)
      if (c == '\\') c = '/';
    auto slash = name.find_last_of('/');
    if (slash == std::string::npos) {
      *dir = dir_;
      *base = name;
    } else {
      *dir = name.substr(0, slash);
      if (dir->empty()) *dir = "/";
      else if (name[0] != '/') *dir = join(dir_, *dir);
      *base = name.substr(slash + 1);
    }
  }

  std::string resolve(std::string_view dosName) const override {
    std::string dir;
    std::string base;
    splitName(dosName, &dir, &base);
    std::string exact = join(dir, base);
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    // The spelling found last time is almost always still right; checking it costs one lstat.
    std::string key = exact;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = spellings_.find(key); it != spellings_.end() && ::lstat(it->second.c_str(), &st) == 0)
      return it->second;
    // A name that no spelling of was found is not searched for again while the directory stays
    // unchanged: a node asking every few seconds for a file that does not exist (a free list not
    // made yet) reads one status instead of the whole directory twice. The directory's change time
    // is taken before the search and trusted only when it is some seconds old, since a file made in
    // the same tick of the filesystem's clock would not change it.
    struct stat dirStatus;
    const bool dirKnown = ::stat(dir.c_str(), &dirStatus) == 0;
    if (dirKnown)
      if (auto it = absent_.find(key); it != absent_.end() && sameTime(it->second, dirStatus.st_ctim)) return exact;
    // A directory read while another node renames a new copy over the file may miss the entry, so a
    // search that finds nothing is made once more before the name counts as new.
    for (int pass = 0; pass < 2; ++pass) {
      std::string found = findCaseInsensitive(dir, base);
      if (!found.empty()) {
        std::string path = join(dir, found);
        spellings_[key] = path;
        absent_.erase(key);
        return path;
      }
    }
    if (dirKnown && settled(dirStatus.st_ctim)) absent_[key] = dirStatus.st_ctim;
    return exact;
  }

  bool fileExists(std::string_view dosName) const override {
    struct stat st;
    return ::stat(resolve(dosName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  uint64_t fileId(std::string_view dosName) const override {
    struct stat st;
    return ::stat(resolve(dosName).c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
  }

  Status openFile(std::string_view dosName, const OpenOptions& o, std::unique_ptr<File>* out) override {
    std::unique_ptr<HeldName> held;
    if (o.lock != LockMode::None) {
      int lockFd = -1;
      off_t range = 0;
      Status s = locks_->acquire(dosName, o.lock == LockMode::Exclusive, &lockFd, &range);
      if (!s.ok() && !(s.code == kFileNotFound && s.op == "open")) return s;
      if (!s.ok()) return openLockingTheFile(dosName, o, out);
      held = std::make_unique<HeldName>(locks_, lockFd, range);
    }
    std::string shown(dosName);
    int flags = (o.write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    // The name as written is almost always the file's spelling: one open, no look-up, and the
    // descriptor is kept for the next operation on it (kept_files.h).
    std::string dir, base;
    splitName(dosName, &dir, &base);
    const std::string path = join(dir, base);
    struct stat st;
    std::shared_ptr<KeptDescriptor> kept;
    if (!o.scratch && isKept(path)) {
      if (::stat(path.c_str(), &st) == 0) kept = findKept(path, o.write, st);
      else forgetKept(path);
    }
    int fd = kept ? kept->fd() : ::open(path.c_str(), flags);
    const bool asWritten = fd >= 0;
    if (fd < 0 && errno == ENOENT) {
      // Another spelling, or the file made; a name no spelling of exists is not opened twice.
      const std::string other = o.scratch ? path : resolve(dosName);
      if (o.create || other != path) fd = ::open(other.c_str(), flags | (o.create ? O_CREAT : 0), 0666);
      else errno = ENOENT;
    }
    if (fd < 0) return Status::fromErrno(errno, "open", shown);
    if (!kept) {
      if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Status::error(kAccessDenied, "open", shown);
      }
      if (asWritten && !o.scratch) kept = keepOpen(path, fd, o.write, st, keptUntilUnlocked);
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (o.truncate) {
      if (::ftruncate(fd, 0) != 0) {
        int e = errno;
        if (!kept) ::close(fd);
        return Status::fromErrno(e, "rewrite", shown);
      }
      size = 0;
    }
    *out = std::make_unique<PosixFile>(fd, std::move(kept), shown, size, std::move(held));
    return {};
  }

  Status lockName(std::string_view dosName, LockMode mode, std::unique_ptr<NameLock>* out) override {
    out->reset();
    if (mode == LockMode::None) return {};
    int lockFd = -1;
    off_t range = 0;
    Status s = locks_->acquire(dosName, mode == LockMode::Exclusive, &lockFd, &range);
    // Without a lock file there is nothing to lock a missing file with: the operation goes on unlocked,
    // as every operation did before the lock file existed.
    if (!s.ok() && s.code == kFileNotFound && s.op == "open") return {};
    if (!s.ok()) return s;
    *out = std::make_unique<HeldName>(locks_, lockFd, range);
    return {};
  }

  Status removeFile(std::string_view dosName) override {
    const std::string path = resolve(dosName);
    forgetKept(path);
    if (::unlink(path.c_str()) != 0) return Status::fromErrno(errno, "erase", dosName);
    return {};
  }

  Status renameFile(std::string_view from, std::string_view to) override {
    std::string src = resolve(from);
    std::string dst = resolve(to);
    if (Status s = renameOver(src, dst, from); !s) return s;
    // A rename under a name lock (a store rewrite) lasts once its directory is flushed, after the lock;
    // where the moved file's own flush waits for the lock and the rename keeps the order, that flush
    // carries the rename (see replaceFile).
    const bool carried = orderedRename_ && std::any_of(t_pendingFileSyncs.begin(), t_pendingFileSyncs.end(),
                                                       [&](const PendingSync& p) { return p.name == from; });
    if (t_heldLocks > 0 && !carried) {
      auto slash = dst.find_last_of('/');
      syncDirectoryAfterLocks(slash == std::string::npos ? std::string(".") : dst.substr(0, slash));
    }
    return {};
  }

  // A temporary file of this process beside target (stale_files.h removes those of dead processes).
  static std::string temporaryName(const std::string& dir, const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return join(dir, ".vt" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + baseName(target));
  }

  // A new temporary file beside target, with target's permissions where it exists.
  struct Beside {
    std::string dir, tmp;
    int fd = -1;
    bool replacing = false;
  };
  static Beside createBeside(const std::string& target) {
    Beside b;
    auto slash = target.find_last_of('/');
    b.dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    b.tmp = temporaryName(b.dir, target);
    b.fd = ::open(b.tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (b.fd < 0) return b;  // errno tells why
    struct stat old;
    b.replacing = ::stat(target.c_str(), &old) == 0;
    if (b.replacing) ::fchmod(b.fd, old.st_mode & 07777);
    return b;
  }

  Status replaceFile(std::string_view dosName, std::string_view content) override {
    std::string target = resolve(dosName);
    auto [dir, tmp, fd, replacing] = createBeside(target);
    if (fd < 0) return Status::fromErrno(errno, "create", dosName);
    if (Status s = writeAllAtStart(fd, content, dosName); !s) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return s;
    }
    // A file that appears under a new name gets no ordering from the rename: flushed first, always.
    if (Status s = syncForRename(fd, orderedRename_ && replacing, std::string(dosName)); !s) {
      ::unlink(tmp.c_str());
      return s;
    }
    if (Status s = renameOver(tmp, target, dosName); !s) {
      ::unlink(tmp.c_str());
      return s;
    }
    // The rename lasts once the directory is flushed; while this thread holds a lock that flush waits
    // until the last one is let go. Where the file's own flush was put off until after the rename,
    // it does that job: on ext4 the rename changes the moved file's inode (its change time), so the
    // journal commit that flushing the file forces carries the rename with it.
    if (!(orderedRename_ && replacing && t_heldLocks > 0)) syncDirectoryAfterLocks(dir);
    return {};
  }

  Status prepareReplacement(std::string_view dosName, std::string_view content,
                            std::unique_ptr<PreparedFile>* out) override {
    Beside b = createBeside(resolve(dosName));
    if (b.fd < 0) return Status::fromErrno(errno, "create", dosName);
    auto prepared = std::make_unique<PosixPrepared>(this, std::string(dosName), b.tmp, b.dir, b.fd,
                                                    orderedRename_ && b.replacing);
    if (Status s = prepared->rewrite(content); !s) return s;
    *out = std::move(prepared);
    return {};
  }

  std::vector<std::string> listDir() const override {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      ::closedir(d);
    }
    return names;
  }

  WallTime now() const override {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    ::localtime_r(&ts.tv_sec, &tm);
    WallTime w;
    w.year = tm.tm_year + 1900;
    w.month = tm.tm_mon + 1;
    w.day = tm.tm_mday;
    w.hour = tm.tm_hour;
    w.minute = tm.tm_min;
    w.second = tm.tm_sec;
    w.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    w.dayOfWeek = tm.tm_wday;
    return w;
  }

  int64_t monotonicMs() const override {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  void sleepMs(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  uint32_t random(uint32_t n) override { return random_.below(n); }
  double randomReal() override { return random_.real(); }
  void seedRandom(uint64_t seed) override { random_.seed(seed); }

 private:
  // The lock on the data file itself, for a game directory without a lock file (see the top).
  Status openLockingTheFile(std::string_view dosName, const OpenOptions& o, std::unique_ptr<File>* out) {
    std::string shown(dosName);
    // Each retry means another node replaced the file meanwhile, so the loop always makes progress.
    for (;;) {
      std::string path = resolve(dosName);
      int flags = (o.write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
      if (o.create) flags |= O_CREAT;
      int fd = ::open(path.c_str(), flags, 0666);
      if (fd < 0) return Status::fromErrno(errno, "open", shown);
      struct stat st;
      if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Status::error(kAccessDenied, "open", shown);
      }
      if (int e = setOfdLock(fd, o.lock == LockMode::Exclusive ? F_WRLCK : F_RDLCK, 0, 0, true); e != 0) {
        ::close(fd);
        return Status::fromErrno(e, "lock", shown);
      }
      // Replaced by another node while we waited? Then lock the file that now has the name.
      struct stat now;
      std::string again = resolve(dosName);
      if (::fstat(fd, &st) != 0 || ::stat(again.c_str(), &now) != 0 || now.st_ino != st.st_ino ||
          now.st_dev != st.st_dev) {
        ::close(fd);
        if (!o.create && ::stat(again.c_str(), &now) != 0) return Status::error(kFileNotFound, "open", shown);
        continue;
      }
      if (o.truncate && ::ftruncate(fd, 0) != 0) {
        int e = errno;
        ::close(fd);
        return Status::fromErrno(e, "rewrite", shown);
      }
      const uint64_t size = o.truncate ? 0 : static_cast<uint64_t>(st.st_size);
      *out = std::make_unique<PosixFile>(fd, nullptr, shown, size, nullptr);
      return {};
    }
  }

  static std::string join(const std::string& dir, const std::string& base) {
    if (dir.empty() || dir == ".") return base;
    if (dir.back() == '/') return dir + base;
    return dir + "/" + base;
  }

  static bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

  // Whether a directory change time lies far enough in the past that any later change shows.
  static bool settled(const timespec& changed) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - changed.tv_sec >= 2;
  }

  static std::string findCaseInsensitive(const std::string& dir, const std::string& base) {
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, base.c_str()) == 0) {
          found = e->d_name;
          break;
        }
      }
      ::closedir(d);
    }
    return found;
  }

  std::string dir_;
  std::shared_ptr<NameLocks> locks_;
  bool orderedRename_;  // renames over a file keep the data's order (rename_order.h)
  Random random_;
  mutable std::unordered_map<std::string, std::string> spellings_;
  mutable std::unordered_map<std::string, timespec> absent_;  // name -> directory change time then
};

Env* g_installed = nullptr;

}  // namespace

std::unique_ptr<Env> newPosixEnv(std::string dir) { return std::make_unique<PosixEnv>(std::move(dir)); }

Env& env() {
  if (g_installed) return *g_installed;
  static std::unique_ptr<Env> real = newPosixEnv(".");
  return *real;
}

void setEnv(Env* e) { g_installed = e; }

}  // namespace vt
