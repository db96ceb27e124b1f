// Reading decimal numbers out of configuration and drop-file lines the way the classic runtime's
// number reads accept them: blanks before, a sign, digits, then a blank or the end of the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vt {

// The integer at *pos (leading blanks and tabs skipped). On success *pos is past the digits. Fails on
// no digits and on more than 18 digits.
std::optional<long long> scanInteger(std::string_view text, std::size_t* pos);

// A line that holds one integer and nothing else but blanks.
std::optional<long long> wholeInteger(std::string_view text);

// A line that holds one decimal number, with or without a fraction, and nothing else but blanks.
std::optional<double> wholeDecimal(std::string_view text);

// True when only blanks and tabs follow *pos.
bool onlyBlanksFrom(std::string_view text, std::size_t pos);

}  // namespace vt
