/*
 * Finds files by DOS-style names on a case-sensitive file system and replaces installed files in
 * one step. findNoCase is the common base: pathExists asks it whether a name is there, and
 * copyFile uses it for both the source and the file to be replaced. copyFile settles the target,
 * then the source, lets copyBytes fill a temporary file and renames that over the target.
 * Directory lookups take an error code, and a directory that cannot be read counts as having no
 * match.
 */
#include "setup/setup_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace vt::setup {

namespace fs = std::filesystem;

std::string systemPath(std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string findNoCase(const std::string& dir, const std::string& name) {
  std::error_code ec;
  // An exact spelling wins over other spellings, whatever order the directory lists them in.
  if (fs::exists(fs::path(dir.empty() ? "." : dir) / name, ec)) return name;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (::strcasecmp(entry.c_str(), name.c_str()) == 0) return entry;
  }
  return {};
}

bool pathExists(std::string_view pattern) {
  std::string p = systemPath(pattern);
  std::error_code ec;
  if (p.size() >= 3 && p.compare(p.size() - 3, 3, "*.*") == 0) {
    std::string dir = p.substr(0, p.size() - 3);
    return fs::is_directory(dir.empty() ? "." : dir, ec);
  }
  fs::path path(p);
  std::string dir = path.parent_path().string();
  std::string name = path.filename().string();
  // A path that ends in a separator has no file name and counts as not found.
  return !name.empty() && !findNoCase(dir, name).empty();
}

std::string installedName(std::string_view listName) {
  std::string name(listName);
  // "Vt4471.EXE" gives "Vt4471", in any letter case. The size test keeps a bare ".EXE" from
  // becoming an empty name.
  if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".EXE") == 0) name.resize(name.size() - 4);
  return name;
}

namespace {

Status fail(int err, const char* op, const std::string& file) { return Status::fromErrno(err, op, file); }

// Copies the bytes of `from` into the new file `to`, flushed to disk.
Status copyBytes(int in, const std::string& to, mode_t mode) {
  // O_TRUNC lets a temporary file left by an earlier run be written over.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode & 07777);
  if (out < 0) return fail(errno, "create", to);
  char buf[4096];
  Status result;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = fail(errno, "read", to);
      break;
    }
    if (n == 0) break;
    // write may take fewer bytes than asked, so the rest is offered again from `done`.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        result = fail(errno, "write", to);
        break;
      }
      done += w;
    }
    // The break after a write error leaves only the inner loop; this one ends the copy.
    if (!result) break;
  }
  // The data must reach the disk before copyFile renames the file over the old one; otherwise a
  // crash could leave the new name with incomplete contents.
  if (result && ::fsync(out) != 0) result = fail(errno, "write", to);
  // close can report a late write error. It counts only when no earlier error is held, so the
  // first cause is kept.
  if (::close(out) != 0 && result) result = fail(errno, "write", to);
  // The umask may have narrowed the bits given at creation.
  if (result) ::chmod(to.c_str(), mode & 07777);
  return result;
}

}  // namespace

CopyResult copyFile(const std::string& source, const std::string& destination, Status* status) {
  std::string src = systemPath(source);
  std::string dest = systemPath(destination);
  fs::path srcPath(src);
  std::string srcDir = srcPath.parent_path().string();
  std::string srcName = srcPath.filename().string();
  std::error_code ec;
  std::string targetDir, targetName;
  // A trailing slash is taken at its word: a directory that does not exist shows up only when the
  // temporary file is created, as Failed.
  if (!dest.empty() && dest.back() == '/') {
    targetDir = dest;
    targetName = srcName;
  } else if (fs::is_directory(dest, ec)) {
    // Source "dist/Vantra" and destination "game" give "game/" and "Vantra".
    targetDir = dest + "/";
    targetName = srcName;
  } else if (fs::exists(dest, ec)) {
    fs::path d(dest);
    targetDir = d.parent_path().string() + "/";
    targetName = d.filename().string();
  } else {
    *status = Status::error(kPathNotFound, "find", dest);
    return CopyResult::TargetMissing;
  }
  std::string found = findNoCase(srcDir, srcName);
  if (found.empty()) {
    *status = Status::error(kFileNotFound, "open", src);
    return CopyResult::SourceMissing;
  }
  // The source is opened under its spelling on disk, while a new target takes the spelling asked
  // for: "A.TXT" found as "a.txt" is created as "A.TXT".
  std::string from = (srcDir.empty() ? std::string() : srcDir + "/") + found;
  // A file already there under another letter case is the one replaced.
  std::string existing = findNoCase(targetDir, targetName);
  std::string to = targetDir + (existing.empty() ? targetName : existing);
  // The temporary file lies in the target directory because rename cannot cross file systems.
  std::string temp = targetDir + "SETUP.new";

  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *status = fail(errno, "open", from);
    return CopyResult::Failed;
  }
  struct stat st {};
  ::fstat(in, &st);
  Status s = copyBytes(in, temp, st.st_mode);
  ::close(in);
  if (s && ::rename(temp.c_str(), to.c_str()) != 0) s = fail(errno, "rename", to);
  // `s` already holds the cause, so unlink may change errno. Removing the temporary file keeps a
  // partial copy from staying behind.
  if (!s) {
    ::unlink(temp.c_str());
    *status = s;
    return CopyResult::Failed;
  }
  *status = {};
  return CopyResult::Copied;
}

}  // namespace vt::setup
