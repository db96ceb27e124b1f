#include "door/drop_file.h"

#include <cmath>
#include <vector>

#include "door/number_text.h"
#include "door/text_format.h"
#include "platform/dos_text.h"

namespace vt {

namespace {

// Line n (1-based) of the file; lines past the end read as empty, as a read past the end of a text
// file does.
std::string lineAt(const std::vector<std::string>& lines, int n) {
  if (n < 1) n = 1;
  return static_cast<std::size_t>(n) <= lines.size() ? lines[static_cast<std::size_t>(n) - 1] : std::string();
}

bool blankLine(std::string_view s) { return onlyBlanksFrom(s, 0); }

int16_t minutesInRange(long long v) { return static_cast<int16_t>(v < 0 ? 0 : v > 32767 ? 32767 : v); }

std::string callerName(const std::vector<std::string>& lines, const DropFileLayout& layout) {
  std::string first = lineAt(lines, layout.firstNameLine).substr(0, 20);
  std::string firstWord = first;
  if (auto blank = first.find(' '); blank != std::string::npos) firstWord = first.substr(0, blank + 1);
  std::string rest = lineAt(lines, layout.lastNameLine).substr(0, 25);
  // A file that holds the whole name on one line points both line numbers at it: the first word is
  // cut from the front of the last-name line only, so that AL WALKER keeps his "WALKER".
  if (!firstWord.empty() && rest.compare(0, firstWord.size(), firstWord) == 0) rest.erase(0, firstWord.size());
  return properName((firstWord + " " + rest).substr(0, 25));
}

// The speed line: "2400", "2400 BAUD,N,8,1", " 19200"; a "KB" speed means the local keyboard.
void readSpeed(const std::vector<std::string>& lines, const DropFileLayout& layout, DropFileValues& out) {
  std::string line = lineAt(lines, layout.speedLine).substr(0, 15);
  if (line.find("KB") != std::string::npos) {
    out.lineSpeed = 0;
    out.forcesLocal = true;
    return;
  }
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::size_t start = i;
  long long speed = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && speed <= INT32_MAX) speed = speed * 10 + (line[i++] - '0');
  if (i == start || speed > INT32_MAX) {
    out.lineSpeed = 0;
    out.speedUnreadable = true;
    return;
  }
  out.lineSpeed = static_cast<int32_t>(speed);
}

}  // namespace

DropFileValues parseDropFile(std::string_view text, const DropFileLayout& layout, std::string_view fileName,
                             std::string_view shownPath) {
  DropFileValues out;
  std::vector<std::string> lines = splitTextLines(text);
  for (const auto& line : lines)
    if (upperCase(line).find("COM0") != std::string::npos) out.forcesLocal = true;

  std::string upperName = upperCase(fileName);
  if (upperName.find("DOOR32.SYS") != std::string::npos) {
    if (auto type = wholeInteger(lineAt(lines, 1)); type && *type >= 0 && *type <= 2) out.commType = static_cast<int>(*type);
    if (auto handle = wholeInteger(lineAt(lines, 2)); handle && *handle >= 0 && *handle <= INT32_MAX)
      out.socketHandle = static_cast<int>(*handle);
    if (out.commType == kDoor32Local) out.forcesLocal = true;
  }

  out.userName = callerName(lines, layout);
  readSpeed(lines, layout, out);

  auto badNumber = [&] { out.numberError = Status::error(kInvalidNumericFormat, "read", shownPath); };
  if (layout.timeLimitLine > 1) {
    std::string line = lineAt(lines, layout.timeLimitLine);
    if (!blankLine(line)) {
      if (upperName.find("CHAIN.TXT") != std::string::npos) {
        // CHAIN.TXT gives the time left in seconds, "900" or "900.00".
        if (auto seconds = wholeDecimal(line))
          out.timeLimit = minutesInRange(static_cast<long long>(std::fmin(std::fmax(std::round(*seconds / 60), -1), 40000)));
        else
          badNumber();
      } else if (auto minutes = wholeInteger(line)) {
        out.timeLimit = minutesInRange(*minutes);
      } else {
        badNumber();
      }
    }
  }
  if (out.numberError.ok() && layout.minutesUsedLine > 1) {
    std::string line = lineAt(lines, layout.minutesUsedLine);
    if (!blankLine(line)) {
      if (auto minutes = wholeInteger(line))
        out.minutesUsed = minutesInRange(*minutes);
      else
        badNumber();
    }
  }
  return out;
}

}  // namespace vt
