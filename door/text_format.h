// The shared text, number and clock functions used throughout the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// " 9:05a", "12:00p": hours 1..12 with a blank before one digit, minutes, "a" before noon else "p".
std::string clockText();
// Hundredths of a second of the clock, 0..99.
int clockHundredths();
// "12/16/26".
std::string dateText();
// True when the game directory holds the file (any case).
bool fileExists(std::string_view name);

std::string upperCase(std::string_view text);
std::string trimRight(std::string_view text);
std::string padRight(std::string_view text, std::size_t width);
// Decimal, right-aligned in the width (width 0 or 1: as many digits as needed).
std::string intText(long long number, int width);
// Rounded to a whole number, with "," between groups of three digits when the text is 4 to 15
// characters long.
std::string formatThousands(double value);
uint16_t capAt5000(uint16_t value);
// value + amount rounded, held to 0..64000.
uint16_t addBounded(uint16_t value, double amount);
// a + b, unless that lies outside +-1e18: then a.
double addGuarded(double a, double b);
// value div 1000 + 1, at most 9.
int strengthClass(uint16_t value);
// value div strengthClass(value) div 10.
int classPercent(uint16_t value);
// Lower-case A..Z, upper-case the first character and each one after a blank, drop one blank of the
// first pair of blanks, pad with blanks and cut to 25 characters.
std::string properName(std::string_view text);
// Pascal's Round: halves away from zero.
long long roundHalfAway(double value);

}  // namespace vt
