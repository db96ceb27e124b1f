/*
 * Turns clock readings, numbers and names into the fixed text forms the game shows, and does its
 * bounded arithmetic. The functions keep no state of their own; the clock and file lookups go
 * through env(). Other code relies on the exact widths, as minuteOfDay does when it cuts clockText
 * apart by position.
 */
#include "door/text_format.h"

#include <cmath>
#include <cstdio>

#include "platform/env.h"

namespace vt {

std::string clockText() {
  WallTime t = env().now();
  int h = t.hour % 12;
  // Both midnight and noon give 0 here and show as 12: 0:05 is "12:05a" and 12:05 is "12:05p".
  if (h == 0) h = 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d%c", h, t.minute, t.hour < 12 ? 'a' : 'p');
  return buf;
}

int clockHundredths() { return env().now().hundredths; }

std::string dateText() {
  WallTime t = env().now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", t.month % 100, t.day % 100, t.year % 100);
  return buf;
}

bool fileExists(std::string_view name) { return env().fileExists(name); }

std::string upperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string trimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string intText(long long number, int width) {
  std::string s = std::to_string(number);
  if (width > 1 && static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

long long roundHalfAway(double value) {
  if (!std::isfinite(value)) return 0;
  // llround has no defined result outside the range of long long, so values near its ends are
  // replaced by the limits first.
  if (value >= 9.2e18) return INT64_MAX;
  if (value <= -9.2e18) return INT64_MIN;
  return std::llround(value);
}

std::string formatThousands(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", std::isfinite(value) ? std::round(value) : 0.0);
  std::string s = buf;
  // A value such as -0.4 rounds to negative zero, which printf writes with its sign.
  if (s == "-0") s = "0";
  if (s.size() < 4 || s.size() > 15) return s;
  std::size_t digitsStart = (s[0] == '-') ? 1 : 0;
  // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and then
  // 1,234,567. Skipping the sign keeps -123 from turning into -,123.
  for (std::size_t pos = s.size(); pos > digitsStart + 3; pos -= 3) s.insert(pos - 3, ",");
  return s;
}

uint16_t capAt5000(uint16_t value) { return value > 5000 ? 5000 : value; }

uint16_t addBounded(uint16_t value, double amount) {
  // The range is tested in floating point first, so a huge amount cannot overflow the integer sum
  // below. An amount that is not a number passes both tests, rounds to 0 and leaves the value
  // unchanged.
  double sum = static_cast<double>(value) + amount;
  if (sum > 64000.0) return 64000;
  if (sum < 0.0) return 0;
  long long r = value + roundHalfAway(amount);
  if (r > 64000) return 64000;
  if (r < 0) return 0;
  return static_cast<uint16_t>(r);
}

double addGuarded(double a, double b) {
  double sum = a + b;
  if (sum > 1e18 || sum < -1e18) return a;
  return sum;
}

int strengthClass(uint16_t value) {
  int c = value / 1000 + 1;
  return c > 9 ? 9 : c;
}

// 4500 is class 5 and gives 4500 / 5 / 10 = 90. The class is at least 1, so the division is
// defined for 0 too.
int classPercent(uint16_t value) { return value / strengthClass(value) / 10; }

std::string properName(std::string_view text) {
  std::string s(text);
  for (std::size_t i = 0; i < s.size(); ++i) {
    char& c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((i == 0 || s[i - 1] == ' ') && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (auto pair = s.find("  "); pair != std::string::npos) s.erase(pair, 1);
  s = padRight(s, 25);
  return s.substr(0, 25);
}

}  // namespace vt
