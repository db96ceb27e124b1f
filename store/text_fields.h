// Reading the decimal fields of the game's text data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

// Reads a signed decimal number after optional blanks, starting at *pos, and moves *pos past it. False
// when there is no number there, it runs into other characters, or it does not fit in 32 bits.
// Inline: a news showing reads five of these on every line of the file.
inline bool readDecimal(std::string_view text, std::size_t* pos, long* out) {
  std::size_t p = *pos;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  std::size_t digits = p;
  long long value = 0;
  for (; p < text.size(); ++p) {
    const unsigned d = static_cast<unsigned char>(text[p]) - unsigned{'0'};
    if (d > 9) break;
    value = value * 10 + d;
    if (value > static_cast<long long>(INT32_MAX) + 1) return false;
  }
  if (p == digits) return false;
  if (p < text.size() && text[p] != ' ') return false;
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  *out = static_cast<long>(value);
  *pos = p;
  return true;
}

}  // namespace vt
