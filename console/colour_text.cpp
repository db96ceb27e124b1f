#include "console/colour_text.h"

namespace vt {

std::string colourCode(int foreground, int background) {
  static const char kAnsiDigit[] = "04261537";  // PC colour order -> ANSI colour number
  std::string s = "\x1b[0;";
  if (foreground >= 8) s += "1;";
  s += '3';
  s += kAnsiDigit[foreground & 7];
  if ((background & 7) != 0) {
    s += ";4";
    s += kAnsiDigit[background & 7];
  }
  s += 'm';
  return s;
}

}  // namespace vt
