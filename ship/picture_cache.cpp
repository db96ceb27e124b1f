#include "ship/picture_cache.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "ship/console_geometry.h"
#include "ship/picture_file.h"

namespace vt {

namespace {

struct FileStamp {
  int64_t size = -1, mtimeNs = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

struct CachedPicture {
  std::string path;  // where the file was found, so a check costs one stat
  FileStamp stamp;
  std::vector<std::string> lines;
  std::map<std::pair<int, int>, std::optional<std::string>> drawn;  // by section and row
};

struct PictureCache {
  std::map<std::string, CachedPicture> files;  // by the name the game uses
};

PictureCache g_cache;

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<uint64_t>(st.st_ino)};
}

// The file as it is now on disk; nullptr when it cannot be read.
CachedPicture* currentPicture(const std::string& file) {
  auto it = g_cache.files.find(file);
  if (it != g_cache.files.end()) {
    if (std::optional<FileStamp> now = stampOf(it->second.path); now && *now == it->second.stamp) return &it->second;
    g_cache.files.erase(it);
  }
  CachedPicture p;
  p.path = env().resolve(file);
  const std::optional<FileStamp> before = stampOf(p.path);
  std::string content;
  if (!readWholeFile(file, &content).ok()) return nullptr;  // a missing picture shows nothing
  // A file replaced while it was read (or one that cannot be looked at) keeps a stamp that matches
  // nothing, so the next show reads it again.
  p.stamp = before && stampOf(p.path) == before ? *before : FileStamp{};
  p.lines = splitTextLines(content);
  return &g_cache.files.insert_or_assign(file, std::move(p)).first->second;
}

}  // namespace

const std::string* pictureSectionBytes(const std::string& file, int section, int row) {
  CachedPicture* p = currentPicture(file);
  if (!p) return nullptr;
  auto [it, added] = p->drawn.try_emplace({section, row});
  if (added) {
    if (const auto lines = findPictureSection(p->lines, section)) {
      const PictureWindow window{console::kInsideLeft, console::kInsideRight, console::kInsideTop,
                                 console::kInsideBottom};
      std::string bytes;
      for (const std::string& line : clipPicture(*lines, row, 1, window)) bytes += line + "\r\n";
      it->second = std::move(bytes);
    }
  }
  return it->second ? &*it->second : nullptr;
}

void resetPictureCache() { g_cache = PictureCache{}; }

}  // namespace vt
