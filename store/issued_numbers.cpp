#include "store/issued_numbers.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "store/object_record.h"
#include "store/object_store.h"

namespace vt {

namespace {

// A line that is wholly a decimal integer (an optional sign and digits), as the numbering reads them.
std::optional<int64_t> wholeInteger(std::string_view line) {
  std::size_t i = (!line.empty() && (line[0] == '-' || line[0] == '+')) ? 1 : 0;
  if (i == line.size() || line.size() - i > 12) return std::nullopt;
  for (std::size_t k = i; k < line.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(line[k]))) return std::nullopt;
  int64_t v = 0;
  std::from_chars(line.data() + i, line.data() + line.size(), v);
  return line[0] == '-' ? -v : v;
}

// The text of a file, "" when it is missing.
std::string contentOf(const std::string& name) {
  if (!env().fileExists(name)) return {};
  std::string content;
  Status s = readWholeFile(name, &content);
  if (s.code == kFileNotFound) return {};
  if (!s) stopWithRuntimeError(s);
  return content;
}

std::vector<std::string> freeListLines(ObjectKind kind) {
  return splitTextLines(contentOf(kindFileName(kind, "del")));
}

}  // namespace

namespace {
uint64_t dataFileBytes(ObjectKind kind) {
  std::string name = kindFileName(kind, "dta");
  if (recordSize(kind) == 0 || !env().fileExists(name)) return 0;
  std::unique_ptr<File> f;
  Status s = env().openFile(name, {.lock = LockMode::Shared}, &f);
  if (s.code == kFileNotFound) return 0;
  if (!s) stopWithRuntimeError(s);
  uint64_t size = 0;
  if (s = f->size(&size); !s) stopWithRuntimeError(s);
  return size;
}
}  // namespace

int64_t recordsOnDisk(ObjectKind kind) {
  std::size_t rec = recordSize(kind);
  return rec == 0 ? 0 : static_cast<int64_t>(dataFileBytes(kind) / rec);
}

int64_t issuedRecordCount(ObjectKind kind) {
  std::string text = contentOf(kindFileName(kind, "ndx"));
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size() || text[i] == '\x1a') return 0;
  std::size_t end = i;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '\x1a') ++end;
  auto v = wholeInteger(std::string_view(text).substr(i, end - i));
  if (!v || *v < 0) {
    // Counting on from the records there are, as allocation does: a cut record counts as issued.
    std::size_t rec = recordSize(kind);
    return rec == 0 ? 0 : static_cast<int64_t>((dataFileBytes(kind) + rec - 1) / rec);
  }
  return *v;
}

std::set<int64_t> freedRecordNos(ObjectKind kind) {
  std::set<int64_t> numbers;
  for (const std::string& line : freeListLines(kind))
    if (auto v = wholeInteger(line)) numbers.insert(*v);
  return numbers;
}

uint16_t nextRecordNo(ObjectKind kind) {
  if (recordSize(kind) == 0) return 0;
  for (const std::string& line : freeListLines(kind)) {
    if (auto v = wholeInteger(line)) {
      if (*v >= 1 && *v <= 0xFFFF) return static_cast<uint16_t>(*v);
      break;  // a line naming no record is used up and the counter gives the number
    }
  }
  if (!env().fileExists(kindFileName(kind, "ndx"))) return 0;
  return static_cast<uint16_t>((issuedRecordCount(kind) + 1) & 0xFFFF);
}

}  // namespace vt
