#include "platform/name_locks.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>

#include "platform/ofd_lock.h"

namespace vt {

namespace {

// A child of fork() shares its parent's open file descriptions, and with them any lock taken through
// them: the pool's descriptors are the parent's and must not be used by the child.
std::atomic<unsigned> g_forks{0};
void countFork() { g_forks.fetch_add(1, std::memory_order_relaxed); }
unsigned forkGeneration() {
  static const int registered = ::pthread_atfork(nullptr, nullptr, countFork);
  (void)registered;
  return g_forks.load(std::memory_order_relaxed);
}

constexpr std::size_t kIdleKept = 8;

}  // namespace

NameLocks::~NameLocks() {
  for (int fd : idle_) ::close(fd);
}

off_t NameLocks::rangeOf(std::string_view dosName) {
  if (dosName.substr(0, 2) == "./") dosName.remove_prefix(2);
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : dosName) {
    unsigned char u = static_cast<unsigned char>(c == '\\' ? '/' : std::toupper(static_cast<unsigned char>(c)));
    h = (h ^ u) * 1099511628211ull;
  }
  // Above the first 4 GiB, below 2^46: far from anything else and from the largest offset.
  return static_cast<off_t>((h % ((1ull << 46) - (1ull << 32))) + (1ull << 32));
}

int NameLocks::takeDescriptor() {
  {
    std::lock_guard<std::mutex> hold(mu_);
    unsigned gen = forkGeneration();
    if (gen != generation_) {
      // Inherited from the parent: close them here (the parent keeps its own) and start afresh.
      for (int fd : idle_) ::close(fd);
      idle_.clear();
      generation_ = gen;
    }
    if (!idle_.empty()) {
      int fd = idle_.back();
      idle_.pop_back();
      return fd;
    }
  }
  return ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

Status NameLocks::acquire(std::string_view dosName, bool exclusive, int* fd, off_t* range) {
  *fd = -1;
  *range = rangeOf(dosName);
  int d = takeDescriptor();
  if (d < 0) return Status::error(kFileNotFound, "open", kNameLockFile);
  if (int e = setOfdLock(d, exclusive ? F_WRLCK : F_RDLCK, *range, 1, true); e != 0) {
    ::close(d);
    return Status::fromErrno(e, "lock", dosName);
  }
  *fd = d;
  return {};
}

void NameLocks::release(int fd, off_t range) {
  if (fd < 0) return;
  if (setOfdLock(fd, F_UNLCK, range, 1, false) != 0) {
    ::close(fd);  // closing the description drops whatever it held
    return;
  }
  std::lock_guard<std::mutex> hold(mu_);
  if (generation_ == forkGeneration() && idle_.size() < kIdleKept) idle_.push_back(fd);
  else ::close(fd);
}

}  // namespace vt
