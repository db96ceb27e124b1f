// Text and picture files shown to the caller. Files may hold any bytes (NUL, a lone ESC, Ctrl-Z, very
// long lines); they go out as they are and the renderer copes with them.
#include <string>
#include <vector>

#include "door/input.h"
#include "door/output.h"
#include "platform/dos_text.h"
#include "platform/env.h"

namespace vt {

namespace {

// The lines of a file, or nothing when it does not exist or cannot be read.
bool fileLines(std::string_view name, std::vector<std::string>& lines) {
  if (!env().fileExists(name)) return false;
  return readTextLines(name, &lines).ok();
}

// The caller receives the same bytes in the same order whether a line goes out whole or a character
// at a time; whole lines spare the link a write per character.
void writeChars(const std::string& line, DoorContext& ctx) { writeText(line, ctx); }

constexpr int kLinesPerPage = 20;
constexpr char kEndMark[] = "\xAB\xAC";

// Reads a section number the way a numeric read does: blank lines are skipped, leading blanks too; a
// line that does not start with a number gives -1.
long sectionNumber(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  std::size_t j = i;
  long n = 0;
  while (j < line.size() && line[j] >= '0' && line[j] <= '9' && n < 1000000) n = n * 10 + (line[j++] - '0');
  return j == i ? -1 : n;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

void showTextFile(std::string_view name, DoorContext& ctx) {
  std::vector<std::string> lines;
  if (!fileLines(name, lines)) return;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    writeChars(lines[i], ctx);
    if (i + 1 < lines.size()) writeLine("", ctx);
  }
}

void showTextFilePaged(std::string_view name, DoorContext& ctx) {
  std::vector<std::string> lines;
  if (!fileLines(name, lines)) return;
  int breaks = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    writeChars(lines[i], ctx);
    if (i + 1 == lines.size()) break;
    writeLine("", ctx);
    if (++breaks == kLinesPerPage) {
      breaks = 0;
      setColour(15, 0, ctx);
      writeLine("", ctx);
      writeText(" More ", ctx);
      if (!askYesNo(ctx) || ctx.hangUp) return;
    }
  }
}

void showFileSection(std::string_view name, int number, DoorContext& ctx) {
  std::vector<std::string> lines;
  if (!fileLines(name, lines)) return;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (isBlank(lines[i])) {
      ++i;
      continue;
    }
    bool wanted = sectionNumber(lines[i]) == number;
    ++i;
    for (; i < lines.size(); ++i) {
      if (lines[i].find(kEndMark) != std::string::npos) break;
      if (!wanted) continue;
      writeChars(lines[i], ctx);
      if (i + 1 < lines.size()) writeLine("", ctx);
    }
    if (wanted) return;
    ++i;  // past the end mark
  }
}

}  // namespace vt
