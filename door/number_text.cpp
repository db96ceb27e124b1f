/*
 * Parses decimal numbers from one line of text and returns an empty optional when the text does
 * not fit. scanInteger works from a position it advances, so repeated calls can read several
 * numbers from a line, while the whole-line readers also demand that only blanks follow.
 */
#include "door/number_text.h"

namespace vt {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool onlyBlanksFrom(std::string_view text, std::size_t pos) {
  for (; pos < text.size(); ++pos)
    if (!isBlank(text[pos])) return false;
  return true;
}

std::optional<long long> scanInteger(std::string_view text, std::size_t* pos) {
  // Scanning runs on a copy, so *pos is unchanged after a failure.
  std::size_t i = *pos;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::size_t start = i;
  long long value = 0;
  while (i < text.size() && isDigit(text[i])) {
    // Eighteen digits always fit a long long, so neither the sum nor the negation can overflow.
    if (i - start >= 18) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == start) return std::nullopt;
  *pos = i;
  return negative ? -value : value;
}

std::optional<long long> wholeInteger(std::string_view text) {
  std::size_t pos = 0;
  auto v = scanInteger(text, &pos);
  if (!v || !onlyBlanksFrom(text, pos)) return std::nullopt;
  return v;
}

std::optional<double> wholeDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double value = 0;
  // Counts digits on both sides of the point: ".5" and "5." pass, a lone "." fails.
  int digits = 0;
  while (i < text.size() && isDigit(text[i])) {
    if (++digits > 18) return std::nullopt;
    value = value * 10 + (text[i++] - '0');
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && isDigit(text[i])) {
      if (++digits > 30) return std::nullopt;
      value += (text[i++] - '0') * scale;
      scale /= 10;
    }
  }
  if (digits == 0 || !onlyBlanksFrom(text, i)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace vt
