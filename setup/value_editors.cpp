/*
 * Turns one key at a time into a new value for the configuration editor. stepOf reduces a key to a
 * Step, and the other step functions move a value to its neighbour without reading keys or
 * drawing. Nothing is kept between calls; stepTimeRow and applyDropFilePreset change their
 * arguments in place.
 */
#include "setup/value_editors.h"

#include <algorithm>
#include <cctype>

#include "setup/setup_input.h"

namespace vt::setup {

Step stepOf(uint8_t key, bool extended) {
  // Tested first because scan codes share the byte range of ordinary characters.
  if (extended) return key == kScanUp ? Step::Up : Step::Down;
  if (key == kEnter || key == kEsc) return Step::Leave;
  if (key == ' ') return Step::Up;
  if (key == kBackspace) return Step::Down;
  return Step::None;
}

int16_t stepComPort(int16_t port, bool up) {
  if (up) return port + 1 > 8 ? 1 : static_cast<int16_t>(port + 1);
  return port - 1 < 1 ? 8 : static_cast<int16_t>(port - 1);
}

int speedPosition(int32_t speed) {
  auto it = std::find(kSpeedTable.begin(), kSpeedTable.end(), speed);
  return it == kSpeedTable.end() ? 9 : static_cast<int>(it - kSpeedTable.begin()) + 1;
}

int stepSpeedPosition(int position, bool up) {
  if (up) return position >= 9 ? 1 : position + 1;
  return position <= 1 ? 9 : position - 1;
}

int16_t stepLineNumber(int16_t line, bool up) {
  if (up) return line + 1 > 99 ? 1 : static_cast<int16_t>(line + 1);
  return line - 1 < 1 ? 1 : static_cast<int16_t>(line - 1);
}

bool stepTimeRow(int16_t& line, int16_t& minutes, bool up) {
  if (up) {
    if (line > 0 && ++line > 99) line = 0;
    if (line == 0 && ++minutes > 90) {
      line = 1;
      minutes = 0;
      return true;
    }
    return false;
  }
  if (line > 0 && --line < 1) {
    line = 0;
    minutes = 4;
  }
  if (line == 0 && --minutes < 0) {
    line = 1;
    minutes = 0;
    return true;
  }
  return false;
}

void applyDropFilePreset(NodeSettings& s) {
  std::string upper = s.userFileName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("DORINFO") != std::string::npos) {
    s.firstNameLine = 7, s.lastNameLine = 8, s.speedLine = 5, s.timeLimitLine = 12;
  } else if (upper.find("CHAIN.TXT") != std::string::npos) {
    s.firstNameLine = 2, s.lastNameLine = 2, s.speedLine = 20, s.timeLimitLine = 16;
  } else {
    // Other file names keep all their settings, the time fields included.
    return;
  }
  s.timeUsedLine = 0;
  s.defaultTimeUsed = 3;
}

std::string timeRowText(int16_t line, int16_t minutes) {
  if (line == 0) return "Defaulted " + std::to_string(minutes) + " Minutes ";
  return std::to_string(line);
}

// The extra blank covers a leftover digit when 10 becomes 9 in place.
std::string timeEditText(int16_t line, int16_t minutes) {
  if (line == 0) return "Defaulted " + std::to_string(minutes) + " Minutes  ";
  return std::to_string(line) + " ";
}

}  // namespace vt::setup
