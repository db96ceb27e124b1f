#include "door/node_config.h"

#include <optional>

#include "door/charset.h"
#include "door/number_text.h"
#include "door/text_format.h"
#include "platform/dos_text.h"

namespace vt {

namespace {

constexpr int kInvalidNumber = kInvalidNumericFormat;

std::optional<long long> inRange(std::optional<long long> v, long long lo, long long hi) {
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// Lines 11 and 12: a line number, and after a 0 the value itself; the rest of the line is ignored.
// Returns false when the line does not read so.
bool readLineAndValue(std::string_view line, int* lineNo, std::optional<int16_t>* value) {
  std::size_t pos = 0;
  auto n = inRange(scanInteger(line, &pos), -32768, 32767);
  if (!n) return false;
  *lineNo = static_cast<int>(*n);
  if (*n != 0) return true;
  auto v = inRange(scanInteger(line, &pos), -32768, 32767);
  if (!v) return false;
  *value = static_cast<int16_t>(*v);
  return true;
}

// The BBS name reaches the caller: control bytes (a stray escape sequence, a bell) are dropped and the
// name is cut to the width SETUP gives it.
constexpr std::size_t kBbsNameField = 25;

std::string shownName(std::string_view line, std::size_t width) {
  std::string out;
  for (char c : line) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b != 127) out.push_back(c);
    if (out.size() == width) break;
  }
  return out;
}

int parseClassicLines(const std::vector<std::string>& lines, bool namedRun, DoorSetup& setup, DropFileLayout& layout,
                      int* lineNumber) {
  DoorConfig& cfg = setup.config;
  for (std::size_t i = 0; i < lines.size() && i < 14; ++i) {
    const std::string& line = lines[i];
    int number = static_cast<int>(i) + 1;
    *lineNumber = number;
    switch (number) {
      case 1: cfg.reservedLine = line; break;
      case 2: {
        auto v = inRange(wholeInteger(line), 0, 255);
        if (!v) return kInvalidNumber;
        setup.comPort = static_cast<uint8_t>(*v);
        break;
      }
      case 3: {
        if (namedRun) break;  // a local run has no line speed
        auto v = inRange(wholeInteger(line), 0, INT32_MAX);
        if (!v) return kInvalidNumber;
        setup.lineSpeed = static_cast<int32_t>(*v);
        break;
      }
      case 4: cfg.sysopName = line; break;
      case 5: cfg.bbsName = shownName(line, kBbsNameField); break;
      case 6: cfg.doorFileDir = trimRight(line); break;
      case 7: layout.fileName = trimRight(line).substr(0, 13); break;
      case 8:
      case 9:
      case 10: {
        auto v = inRange(wholeInteger(line), -32768, 32767);
        if (!v) return kInvalidNumber;
        int lineNo = *v < 1 ? 1 : static_cast<int>(*v);
        (number == 8 ? layout.firstNameLine : number == 9 ? layout.lastNameLine : layout.speedLine) = lineNo;
        break;
      }
      case 11:
      case 12: {
        int lineNo = 0;
        std::optional<int16_t> value;
        if (!readLineAndValue(line, &lineNo, &value)) return kInvalidNumber;
        if (number == 11) {
          layout.timeLimitLine = lineNo;
          if (value) cfg.timeLimit = *value;
        } else {
          layout.minutesUsedLine = lineNo;
          if (value) cfg.minutesUsed = *value;
        }
        break;
      }
      case 13:
      case 14: {
        // A blank line keeps the start value (on), as SETUP's own files never leave it blank.
        if (trimRight(line).empty()) break;
        auto v = wholeInteger(line);
        if (!v) return kInvalidNumber;
        (number == 13 ? cfg.rtsHandshake : cfg.ctsHandshake) = (*v == 1);
        break;
      }
    }
  }
  return 0;
}

}  // namespace

int parseNodeConfig(std::string_view text, bool namedRun, DoorSetup& setup, DropFileLayout& layout, int* badLine) {
  std::vector<std::string> lines = splitTextLines(text);
  if (lines.size() >= 16) setup.charset = charsetChoiceFrom(lines[15]);
  int number = 0;
  int error = parseClassicLines(lines, namedRun, setup, layout, &number);
  if (error != 0 && badLine) *badLine = number;
  return error;
}

}  // namespace vt
