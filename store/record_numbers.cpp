// Record numbering: <Kind>.ndx holds the highest number issued, <Kind>.del the freed numbers, oldest
// first. Allocation takes the first valid number off .del (rewriting the rest through <Kind>.tmp and a
// rename) or else raises the counter. Both steps hold the file's exclusive lock, in the order .del then
// .ndx, so two nodes never take the same number (store_merge.cpp explains the whole scheme). Every file
// error here stops the program with a run-time I/O error: a numbering that cannot be trusted must not
// go on issuing numbers.
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "store/object_store.h"
#include "store/store_merge.h"

namespace vt {

namespace {

void check(const Status& s) {
  if (!s.ok()) stopWithRuntimeError(s);
}

std::string readAll(File& f) {
  uint64_t size = 0;
  check(f.size(&size));
  std::string content(size, '\0');
  std::size_t got = 0;
  check(f.readAt(0, content.data(), size, &got));
  content.resize(got);
  return content;
}

// A line that is wholly a decimal integer (an optional sign and digits).
std::optional<int64_t> wholeInteger(std::string_view line) {
  std::size_t i = (!line.empty() && (line[0] == '-' || line[0] == '+')) ? 1 : 0;
  if (i == line.size() || line.size() - i > 12) return std::nullopt;
  for (std::size_t k = i; k < line.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(line[k]))) return std::nullopt;
  int64_t v = 0;
  std::from_chars(line.data() + i, line.data() + line.size(), v);
  return line[0] == '-' ? -v : v;
}

enum class Counter { Empty, Number, Garbage };

// The first number of .ndx: blanks skipped, then digits up to a blank or the end of the line.
Counter firstNumber(std::string_view text, int64_t* value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size() || text[i] == '\x1a') return Counter::Empty;
  std::size_t end = i;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '\x1a') ++end;
  auto v = wholeInteger(text.substr(i, end - i));
  if (!v || *v < 0) return Counter::Garbage;
  *value = *v;
  return Counter::Number;
}

// What to count from when .ndx holds text or a negative number: every record of the .dta was issued, so
// counting on from their number never hands out a number whose record exists.
int64_t recordsInDataFile(ObjectKind kind) {
  std::unique_ptr<File> f;
  uint64_t size = 0;
  if (env().openFile(kindFileName(kind, "dta"), {.lock = LockMode::None}, &f).ok()) f->size(&size);
  std::size_t rec = recordSize(kind);
  return rec == 0 ? 0 : static_cast<int64_t>((size + rec - 1) / rec);
}

// Writes the remaining lines to <Kind>.tmp, flushes it and renames it over <Kind>.del. Only the holder
// of the .del lock uses .tmp, so nodes never share it.
void rewriteFreeList(ObjectKind kind, const std::string& content) {
  std::string tmp = kindFileName(kind, "tmp");
  {
    std::unique_ptr<File> f;
    check(env().openFile(tmp, {.write = true, .create = true, .truncate = true, .lock = LockMode::None}, &f));
    if (Status s = f->writeAt(0, content.data(), content.size()); !s) {
      f.reset();
      env().removeFile(tmp);
      stopWithRuntimeError(s);
    }
    check(f->sync());
  }
  check(env().renameFile(tmp, kindFileName(kind, "del")));
}

std::string numberLine(int64_t n) { return std::to_string(n) + "\r\n"; }

OpenOptions exclusive(bool create = false) {
  return {.write = true, .create = create, .lock = lastWriterWins() ? LockMode::None : LockMode::Exclusive};
}

// Without locks, the rewrite goes in place as the single-node original did (demonstration only).
void rewrite(File& f, const std::string& name, const std::string& content) {
  if (lastWriterWins()) {
    check(f.truncate(0));
    check(f.writeAt(0, content.data(), content.size()));
    return;
  }
  check(env().replaceFile(name, content));
}

}  // namespace

uint16_t allocateRecordNo(ObjectKind kind) {
  if (recordSize(kind) == 0) return 0;
  int64_t candidate = 0;
  std::string delName = kindFileName(kind, "del");
  std::unique_ptr<File> del;  // held until the number is issued: lock order .del -> .ndx
  if (env().fileExists(delName)) {
    Status s = env().openFile(delName, exclusive(), &del);
    if (s.code != kFileNotFound) check(s);  // erased meanwhile by nobody we know of: nothing to take
    if (del) {
      std::vector<std::string> lines = splitTextLines(readAll(*del));
      std::string rest;
      bool taken = false;
      for (const std::string& line : lines) {
        if (taken) {
          rest += line + "\r\n";
          continue;
        }
        if (auto v = wholeInteger(line)) {
          taken = true;
          // 0, negatives and numbers beyond 16 bits name no record: the line is used up, the
          // number comes from the counter.
          candidate = (*v >= 1 && *v <= 0xFFFF) ? *v : 0;
        }
      }
      if (lastWriterWins()) rewrite(*del, delName, rest);
      else rewriteFreeList(kind, rest);
    }
  }
  std::string ndxName = kindFileName(kind, "ndx");
  if (candidate == 0 && env().fileExists(ndxName)) {
    std::unique_ptr<File> ndx;
    Status s = env().openFile(ndxName, exclusive(), &ndx);
    if (s.code != kFileNotFound) check(s);
    if (ndx) {
      int64_t count = 0;
      if (firstNumber(readAll(*ndx), &count) == Counter::Garbage) count = recordsInDataFile(kind);
      candidate = count + 1;
      rewrite(*ndx, ndxName, numberLine(candidate));
    }
  }
  return static_cast<uint16_t>(candidate & 0xFFFF);
}

void freeRecordNo(ObjectKind kind, int32_t number) {
  if (recordSize(kind) == 0) return;
  std::string name = kindFileName(kind, "del");
  std::unique_ptr<File> f;
  check(env().openFile(name, exclusive(true), &f));
  std::string content = readAll(*f);
  if (lastWriterWins()) {
    std::string add = numberLine(number);
    check(f->writeAt(content.size(), add.data(), add.size()));
    return;
  }
  for (const std::string& line : splitTextLines(content))
    if (auto v = wholeInteger(line); v && *v == number) return;
  if (auto eof = content.find('\x1a'); eof != std::string::npos) content.resize(eof);
  if (!content.empty() && content.back() != '\n') content += "\r\n";
  content += numberLine(number);
  check(env().replaceFile(name, content));
}

bool isRecordNoFreed(ObjectKind kind, int32_t number) {
  std::string name = kindFileName(kind, "del");
  if (!env().fileExists(name)) return false;
  std::vector<std::string> lines;
  if (!readTextLines(name, &lines).ok()) return false;
  for (const std::string& line : lines)
    if (auto v = wholeInteger(line); v && *v == number) return true;
  return false;
}

void lowerIssuedCount(ObjectKind kind) {
  std::string name = kindFileName(kind, "ndx");
  if (recordSize(kind) == 0 || !env().fileExists(name)) return;
  std::unique_ptr<File> f;
  Status s = env().openFile(name, exclusive(), &f);
  if (s.code == kFileNotFound) return;
  check(s);
  int64_t count = 0;
  if (firstNumber(readAll(*f), &count) != Counter::Number || count <= 0) return;
  rewrite(*f, name, numberLine(count - 1));
}

}  // namespace vt
