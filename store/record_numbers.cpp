// Record numbering: <Kind>.ndx holds the highest number issued, <Kind>.del the freed numbers, oldest
// first. Allocation takes the first valid number off .del or else raises the counter (written over in
// place). Each step holds its file's exclusive lock, .del before .ndx and never both, so two nodes
// never take the same number (store_merge.cpp explains the whole scheme). A file error stops the
// program with a run-time I/O error (a numbering that cannot be trusted must not go on issuing
// numbers), except through the try* forms, which return it with nothing issued.
//
// The files are touched only when they must be, and in place where one small write does it; every
// flush comes after the lock is let go, before the call returns:
// - freeing a number appends its line with one write at the end of .del, and leaves its flush to the
//   next take (which flushes the whole list, so a freed number is on disk before it is issued again)
//   or to the system's writeback. A crash of the machine in between loses the freed number to reuse,
//   and nothing else: the record is not in use, and the number is only never issued again;
// - taking the first number blanks its line (and any junk before it) with spaces, which every reader
//   of the list drops as a line that is not wholly a number; a list with nothing left after it is cut
//   to empty, and once the blanked lines fill half of a list of some size the rest is written afresh
//   through <Kind>.tmp and a rename, so the list never grows without bound;
// - an empty list is not touched.
// A kill -9 cannot split a small write, and one that is cut short at a page edge turns digits into
// spaces only, which reads as a blank line: a number is listed whole or not at all. A reader without
// the lock (isRecordNoFreed) that meets a line being blanked sees digits and spaces mixed, again no
// number. A crash of the machine before a flush can leave the list as it was before the step: a freed
// number lost to reuse, or a taken one listed again, as with any change not yet flushed.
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

Status readAll(File& f, std::string* content) {
  uint64_t size = 0;
  if (Status s = f.size(&size); !s) return s;
  content->assign(size, '\0');
  std::size_t got = 0;
  if (Status s = f.readAt(0, content->data(), size, &got); !s) return s;
  content->resize(got);
  return {};
}

std::string readAll(File& f) {
  std::string content;
  check(readAll(f, &content));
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

// What to count from when .ndx is missing, holds text or a negative number: every record of the .dta
// was issued, so counting on from their number never hands out a number whose record exists.
int64_t recordsInDataFile(ObjectKind kind) {
  std::unique_ptr<File> f;
  uint64_t size = 0;
  if (env().openFile(kindFileName(kind, "dta"), {.lock = LockMode::None}, &f).ok()) f->size(&size);
  std::size_t rec = recordSize(kind);
  return rec == 0 ? 0 : static_cast<int64_t>((size + rec - 1) / rec);
}

// Writes the remaining lines to <Kind>.tmp and renames it over <Kind>.del; the flush of both comes
// after the lock, on every filesystem. A power failure before it can leave the old list (the few
// numbers taken in those milliseconds listed again, as with any unflushed change) or a new one read
// back empty or as zeros, whose lines name no number: numbers are then lost to reuse, never issued
// twice, and a free list is the one file whose loss costs nothing else. Only the holder of the .del
// lock uses .tmp, so nodes never share it.
Status rewriteFreeList(ObjectKind kind, const std::string& content) {
  std::string tmp = kindFileName(kind, "tmp");
  {
    std::unique_ptr<File> f;
    const OpenOptions scratch{.write = true, .create = true, .truncate = true, .lock = LockMode::None, .scratch = true};
    if (Status s = env().openFile(tmp, scratch, &f); !s) return s;
    Status s = f->writeAt(0, content.data(), content.size());
    if (s) s = f->syncAfterLocks();
    if (!s) {
      f.reset();
      env().removeFile(tmp);
      return s;
    }
  }
  return env().renameFile(tmp, kindFileName(kind, "del"));
}

std::string numberLine(int64_t n) { return std::to_string(n) + "\r\n"; }

// Where the line after `line` (a view into `content`) starts.
std::size_t nextLineAt(std::string_view content, std::string_view line) {
  std::size_t end = content.find('\n', static_cast<std::size_t>(line.data() - content.data()) + line.size());
  return end == std::string_view::npos ? content.size() : end + 1;
}

// The lines of content from `at` on, each ended with CR LF: what a rewrite of the list keeps.
std::string linesFrom(std::string_view content, std::size_t at) {
  return joinDosLines(splitTextLines(content.substr(at)));
}

// Whether the list names the number on a line of its own.
bool listsNumber(std::string_view content, int64_t number) {
  bool listed = false;
  forEachTextLine(content, [&](std::string_view line) {
    auto v = wholeInteger(line);
    listed = v && *v == number;
    return !listed;
  });
  return listed;
}

OpenOptions exclusive(bool create = false) {
  return {.write = true, .create = create, .lock = lastWriterWins() ? LockMode::None : LockMode::Exclusive};
}

// Without locks, the rewrite goes in place as the single-node original did (demonstration only).
Status rewrite(File& f, const std::string& name, const std::string& content) {
  if (lastWriterWins()) {
    if (Status s = f.truncate(0); !s) return s;
    return f.writeAt(0, content.data(), content.size());
  }
  return env().replaceFile(name, content);
}

// The counter is one short line, so it is written over in place: one write at the start, then the
// old file cut to the new length where it was longer. A kill -9 cannot split the write; cut short
// before the truncation, the file still starts with the new number, which is all a reader takes from
// it. This spares every allocation a new file and a rename, the most a journal has to commit.
Status rewriteCounterInPlace(File& f, std::size_t oldSize, const std::string& line) {
  if (Status s = f.writeAt(0, line.data(), line.size()); !s) return s;
  if (oldSize > line.size()) return f.truncate(line.size());
  return {};
}

// Bytes of blanked lines at the head of the list that make the next take write the rest afresh, when
// they are also half of the list or more.
constexpr std::size_t kBlankedBeforeRewrite = 512;

// The first valid number of .del, taken off the list under its lock (see the top); 0 when there is
// none. Until the list is changed on disk nothing is taken.
Status takeFreedNumber(ObjectKind kind, int64_t* candidate) {
  std::string delName = kindFileName(kind, "del");
  std::unique_ptr<File> del;
  Status s = env().openFile(delName, exclusive(), &del);
  if (s.code == kFileNotFound) return {};  // no list: nothing to take
  if (!s) return s;
  std::string content;
  if (s = readAll(*del, &content); !s) return s;
  if (content.empty()) return {};  // nothing to take and nothing to rewrite
  // The lines up to and with the first valid number are used up; `used` is where the next one starts.
  std::size_t used = 0;
  bool taken = false, more = false;
  int64_t number = 0;
  forEachTextLine(content, [&](std::string_view line) {
    if (taken) {
      more = wholeInteger(line).has_value();
      return !more;
    }
    used = nextLineAt(content, line);
    if (auto v = wholeInteger(line)) {
      taken = true;
      // 0, negatives and numbers beyond 16 bits name no record: the line is used up, the number comes
      // from the counter.
      number = (*v >= 1 && *v <= 0xFFFF) ? *v : 0;
    }
    return true;
  });
  if (lastWriterWins()) {
    s = rewrite(*del, delName, linesFrom(content, used));
  } else if (more && (content.find('\x1a') != std::string::npos ||
                      (used >= kBlankedBeforeRewrite && used * 2 >= content.size()))) {
    s = rewriteFreeList(kind, linesFrom(content, used));
  } else {
    if (more) {
      // Only the bytes from the first that is not yet a blank to the last that is no line end change.
      std::size_t from = content.find_first_not_of(" \r\n");
      std::size_t to = content.find_last_not_of("\r\n", used - 1) + 1;
      std::string blanks = content.substr(from, to - from);
      for (char& c : blanks)
        if (c != '\r' && c != '\n') c = ' ';
      s = del->writeAt(from, blanks.data(), blanks.size());
    } else {
      s = del->truncate(0);  // nothing listed is left: the list is cut to empty
    }
    if (s) {
      del->unlock();
      s = del->sync();
    }
  }
  if (s) *candidate = number;
  return s;
}

// Raises the counter. A missing counter beside a .dta that holds records counts on from them (and is
// made afresh); a kind with neither file has no counter and gets 0.
Status raiseCounter(ObjectKind kind, int64_t* candidate) {
  std::string ndxName = kindFileName(kind, "ndx");
  std::unique_ptr<File> ndx;
  Status s = env().openFile(ndxName, exclusive(), &ndx);
  bool exists = s.code != kFileNotFound;
  if (!exists) {
    if (!env().fileExists(kindFileName(kind, "dta"))) return {};
    s = env().openFile(ndxName, exclusive(true), &ndx);
  }
  if (!s) return s;
  std::string content;
  if (s = readAll(*ndx, &content); !s) return s;
  int64_t count = 0;
  Counter c = firstNumber(content, &count);
  // A counter created here (or by a node that died before writing it) is empty like a missing one.
  if (c == Counter::Garbage || (!exists && c == Counter::Empty)) count = recordsInDataFile(kind);
  if (s = lastWriterWins() ? rewrite(*ndx, ndxName, numberLine(count + 1))
                            : rewriteCounterInPlace(*ndx, content.size(), numberLine(count + 1));
      !s) {
    if (!exists && content.empty()) {
      ndx.reset();
      env().removeFile(ndxName);
    }
    return s;
  }
  *candidate = count + 1;
  if (lastWriterWins()) return {};
  // Flushed before the caller writes the record that uses the number: after a crash of the machine
  // the counter on disk is never behind a record on disk.
  ndx->unlock();
  return ndx->sync();
}

}  // namespace

Status tryAllocateRecordNo(ObjectKind kind, uint16_t* number) {
  *number = 0;
  if (recordSize(kind) == 0) return {};
  int64_t candidate = 0;
  // The .del lock is held (inside takeFreedNumber) only until the list is rewritten; the .ndx lock is
  // never taken while .del is held by this call, so the order .del -> .ndx is kept.
  if (Status s = takeFreedNumber(kind, &candidate); !s) return s;
  if (candidate == 0)
    if (Status s = raiseCounter(kind, &candidate); !s) return s;
  *number = static_cast<uint16_t>(candidate & 0xFFFF);
  return {};
}

uint16_t allocateRecordNo(ObjectKind kind) {
  uint16_t n = 0;
  check(tryAllocateRecordNo(kind, &n));
  return n;
}

Status tryFreeRecordNo(ObjectKind kind, int32_t number) {
  if (recordSize(kind) == 0) return {};
  std::string name = kindFileName(kind, "del");
  std::unique_ptr<File> f;
  if (Status s = env().openFile(name, exclusive(true), &f); !s) return s;
  std::string content;
  if (Status s = readAll(*f, &content); !s) return s;
  if (lastWriterWins()) {
    std::string add = numberLine(number);
    return f->writeAt(content.size(), add.data(), add.size());
  }
  if (listsNumber(content, number)) return {};
  if (auto eof = content.find('\x1a'); eof != std::string::npos) {
    // An end-of-file mark ends the list: what follows it goes, by a rewrite (a list edited by hand).
    content.resize(eof);
    if (!content.empty() && content.back() != '\n') content += "\r\n";
    return env().replaceFile(name, content + numberLine(number));
  }
  std::string add = (!content.empty() && content.back() != '\n') ? "\r\n" : "";
  add += numberLine(number);
  if (Status s = f->writeAt(content.size(), add.data(), add.size()); !s) {
    f->truncate(content.size());
    return s;
  }
  // Not flushed: see the top.
  return {};
}

void freeRecordNo(ObjectKind kind, int32_t number) { check(tryFreeRecordNo(kind, number)); }

// Asked under the .dta lock by every write-back of a held record, so it must not wait for the busy
// .del lock while it holds the .dta one. It needs no lock: .del only ever changes by a rename (a reader
// opens the old list or the new one, each whole) or by one write of whole lines at its end, which a
// reader sees whole or not at all; a list read a moment before a free is the list just before it, as
// if the .del lock had been taken then. Only a last line without its line end (a list written by
// another program, or an append caught half way) sends the question to the lock.
bool isRecordNoFreed(ObjectKind kind, int32_t number) {
  std::string name = kindFileName(kind, "del");
  std::string content;
  std::unique_ptr<File> f;
  Status s = env().openFile(name, {.lock = LockMode::None}, &f);
  if (s.code == kFileNotFound) return false;
  if (s) s = readAll(*f, &content);
  if (!s || (!content.empty() && content.back() != '\n' && content.find('\x1a') == std::string::npos)) {
    f.reset();
    std::vector<std::string> lines;
    if (!readTextLines(name, &lines).ok()) return false;
    content = joinDosLines(lines);
  }
  return listsNumber(content, number);
}

Status tidyFreeList(ObjectKind kind) {
  if (recordSize(kind) == 0 || lastWriterWins()) return {};
  std::unique_ptr<File> del;
  Status s = env().openFile(kindFileName(kind, "del"), exclusive(), &del);
  if (s.code == kFileNotFound) return {};
  if (!s) return s;
  std::string content;
  if (s = readAll(*del, &content); !s) return s;
  std::size_t head = 0;
  forEachTextLine(content, [&](std::string_view line) {
    if (line.find_first_not_of(' ') != std::string_view::npos) return false;
    head = nextLineAt(content, line);
    return true;
  });
  if (head == 0) return {};
  return rewriteFreeList(kind, linesFrom(content, head));
}

void lowerIssuedCount(ObjectKind kind) {
  std::string name = kindFileName(kind, "ndx");
  if (recordSize(kind) == 0) return;
  std::unique_ptr<File> f;
  Status s = env().openFile(name, exclusive(), &f);
  if (s.code == kFileNotFound) return;
  check(s);
  int64_t count = 0;
  if (firstNumber(readAll(*f), &count) != Counter::Number || count <= 0) return;
  check(rewrite(*f, name, numberLine(count - 1)));
}

}  // namespace vt
