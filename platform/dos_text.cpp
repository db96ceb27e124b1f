#include "platform/dos_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/env.h"

namespace vt {

std::vector<std::string> splitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  forEachTextLine(text, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::size_t countTextLines(std::string_view text) {
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  if (text.empty()) return 0;
  std::size_t n = 0;
  for (const char* p = text.data(), *end = text.data() + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr; ++p)
    ++n;
  return text.back() == '\n' ? n : n + 1;
}

std::string joinDosLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

namespace {

Status readAll(File& f, std::string* content) {
  uint64_t size = 0;
  if (Status s = f.size(&size); !s) return s;
  content->resize(size);
  std::size_t got = 0;
  if (Status s = f.readAt(0, content->data(), size, &got); !s) return s;
  content->resize(got);
  return {};
}

}  // namespace

Status readWholeFile(std::string_view name, std::string* content) {
  std::unique_ptr<File> f;
  if (Status s = env().openFile(name, {.lock = LockMode::Shared}, &f); !s) return s;
  return readAll(*f, content);
}

Status readTextLines(std::string_view name, std::vector<std::string>* lines) {
  std::string content;
  if (Status s = readWholeFile(name, &content); !s) return s;
  *lines = splitTextLines(content);
  return {};
}

Status writeWholeFile(std::string_view name, std::string_view content) {
  return updateWholeFile(name, [&](std::string& c, bool) {
    c.assign(content);
    return true;
  });
}

Status writeTextLines(std::string_view name, const std::vector<std::string>& lines) {
  return writeWholeFile(name, joinDosLines(lines));
}

namespace {

// The line count of the file this thread appended to last, with the bytes that ended it then. A file
// that only grew since (other nodes appending) is counted on from there, reading only what was
// added: the hall of fame, which numbers its entries by counting lines, would otherwise be read whole
// at every entry. A file that was cut, rewritten or changed at its old end is read whole again.
struct CountedLines {
  std::string name;
  uint64_t size = 0;
  std::size_t lines = 0;
  std::string end;  // the last bytes up to `size`
};
thread_local CountedLines t_counted;
constexpr std::size_t kCountedEnd = 64;

bool countedSinceLastAppend(File& f, std::string_view name, uint64_t size, std::size_t* lines) {
  const CountedLines& c = t_counted;
  if (c.name != name || c.end.empty() || c.end.back() != '\n' || size < c.size) return false;
  const uint64_t from = c.size - c.end.size();
  std::string bytes(static_cast<std::size_t>(size - from), '\0');
  std::size_t got = 0;
  if (!f.readAt(from, bytes.data(), bytes.size(), &got).ok() || got != bytes.size()) return false;
  if (bytes.compare(0, c.end.size(), c.end) != 0) return false;
  std::string_view added = std::string_view(bytes).substr(c.end.size());
  // An end-of-file mark anywhere but at the very end takes the whole-file path, which rewrites.
  if (auto eof = added.find('\x1a'); eof != std::string_view::npos && eof + 1 < added.size()) return false;
  *lines = c.lines + countTextLines(added);
  return true;
}

void rememberCount(File& f, std::string_view name, uint64_t size, std::size_t lines) {
  CountedLines c;
  c.name = std::string(name);
  c.size = size;
  c.lines = lines;
  c.end.assign(static_cast<std::size_t>(std::min<uint64_t>(size, kCountedEnd)), '\0');
  std::size_t got = 0;
  if (!f.readAt(size - c.end.size(), c.end.data(), c.end.size(), &got).ok() || got != c.end.size()) c.end.clear();
  t_counted = std::move(c);
}

}  // namespace

// An append is one write at the end of the file under the name's exclusive lock; the flush that makes
// it last comes after the lock is let go, so other nodes do not wait for the disk. A kill -9 cannot
// split one small write, and a write the disk refuses is cut back, so no half line is left behind.
Status appendTextLines(std::string_view name, const std::vector<std::string>& lines, std::size_t* linesAfter,
                       Flush flush) {
  std::unique_ptr<File> f;
  if (Status s = env().openFile(name, {.write = true, .create = true, .lock = LockMode::Exclusive}, &f); !s)
    return s;
  uint64_t size = 0;
  if (Status s = f->size(&size); !s) return s;
  std::size_t counted = 0;
  if (linesAfter && !countedSinceLastAppend(*f, name, size, &counted)) {
    // The count needs the whole content; an end-of-file mark before the last byte (rare: a file
    // edited by hand) ends the text there, so the file is rewritten without what follows it.
    std::string content;
    if (Status s = readAll(*f, &content); !s) return s;
    auto eof = content.find('\x1a');
    if (eof != std::string::npos && eof + 1 < content.size()) {
      std::vector<std::string> all = splitTextLines(content);
      all.insert(all.end(), lines.begin(), lines.end());
      *linesAfter = all.size();
      t_counted = {};
      return env().replaceFile(name, joinDosLines(all));
    }
    counted = countTextLines(content);
  }
  if (linesAfter) *linesAfter = counted + lines.size();
  std::string add;
  if (size > 0) {
    char last = 0;
    std::size_t got = 0;
    if (Status s = f->readAt(size - 1, &last, 1, &got); !s) return s;
    if (last == '\x1a') {  // an old end-of-file mark: write over it
      --size;
      if (size > 0) {
        f->readAt(size - 1, &last, 1, &got);
        if (last != '\n') add = "\r\n";
      }
      if (Status s = f->truncate(size); !s) return s;
    } else if (last != '\n') {
      add = "\r\n";
    }
  }
  add += joinDosLines(lines);
  if (Status s = f->writeAt(size, add.data(), add.size()); !s) {
    f->truncate(size);  // never leave half a line behind
    t_counted = {};
    return s;
  }
  if (linesAfter) rememberCount(*f, name, size + add.size(), *linesAfter);
  if (flush == Flush::Later) return {};
  f->unlock();
  return f->sync();
}

Status updateWholeFile(std::string_view name, const std::function<bool(std::string&, bool)>& change) {
  std::unique_ptr<File> f;
  if (Status s = env().openFile(name, {.write = true, .create = true, .lock = LockMode::Exclusive}, &f); !s)
    return s;
  std::string content;
  if (Status s = readAll(*f, &content); !s) return s;
  bool existed = !content.empty();
  if (!change(content, existed)) return {};
  // The lock stays held on the old file until `f` closes, after the rename.
  return env().replaceFile(name, content);
}

Status updateTextLines(std::string_view name, const std::function<bool(std::vector<std::string>&)>& change) {
  return updateWholeFile(name, [&](std::string& content, bool) {
    std::vector<std::string> lines = splitTextLines(content);
    if (!change(lines)) return false;
    content = joinDosLines(lines);
    return true;
  });
}

}  // namespace vt
