#include "platform/kept_files.h"

#include <algorithm>
#include <vector>

namespace vt {

namespace {

// A handful covers the files one operation touches (a record file, its free list and counter, the map,
// the player file); more would only hold more replaced files open.
constexpr std::size_t kKeptFiles = 8;

struct Kept {
  std::string path;
  std::shared_ptr<KeptDescriptor> descriptor;
  bool write;
  dev_t dev;
  ino_t ino;
  mode_t mode;
  uid_t uid;
  gid_t gid;
};

// Least recently used first.
thread_local std::vector<Kept> t_kept;

std::vector<Kept>::iterator entryOf(const std::string& path) {
  return std::find_if(t_kept.begin(), t_kept.end(), [&](const Kept& k) { return k.path == path; });
}

bool sameFile(const Kept& k, const struct stat& st) {
  return k.dev == st.st_dev && k.ino == st.st_ino && k.mode == st.st_mode && k.uid == st.st_uid &&
         k.gid == st.st_gid;
}

}  // namespace

std::shared_ptr<KeptDescriptor> findKept(const std::string& path, bool write, const struct stat& now) {
  auto it = entryOf(path);
  if (it == t_kept.end()) return nullptr;
  if (!sameFile(*it, now)) {
    t_kept.erase(it);
    return nullptr;
  }
  if (write && !it->write) return nullptr;  // opened again for writing, then kept in its place
  std::rotate(it, it + 1, t_kept.end());
  return t_kept.back().descriptor;
}

std::shared_ptr<KeptDescriptor> keepOpen(const std::string& path, int fd, bool write, const struct stat& st,
                                         KeptDescriptor::Closer closer) {
  auto descriptor = std::make_shared<KeptDescriptor>(fd, closer);
  if (auto it = entryOf(path); it != t_kept.end()) t_kept.erase(it);
  if (t_kept.size() >= kKeptFiles) t_kept.erase(t_kept.begin());
  t_kept.push_back({path, descriptor, write, st.st_dev, st.st_ino, st.st_mode, st.st_uid, st.st_gid});
  return descriptor;
}

bool isKept(const std::string& path) { return entryOf(path) != t_kept.end(); }

bool forgetKept(const std::string& path) {
  auto it = entryOf(path);
  if (it == t_kept.end()) return false;
  t_kept.erase(it);
  return true;
}

}  // namespace vt
