/*
 * Parses one blank-separated number at a cursor, so repeated calls walk along a line; a failed
 * call changes neither cursor nor output.
 */
#include "store/text_fields.h"

#include <cstdint>

namespace vt {

bool readDecimal(std::string_view text, std::size_t* pos, long* out) {
  std::size_t p = *pos;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  std::size_t digits = p;
  long long value = 0;
  for (; p < text.size(); ++p) {
    // Characters below '0' wrap to large unsigned values, so one comparison stops at any
    // non-digit.
    const unsigned d = static_cast<unsigned char>(text[p]) - unsigned{'0'};
    if (d > 9) break;
    value = value * 10 + d;
    // One past INT32_MAX may still become -2147483648; the final range check refuses it when
    // positive.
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
