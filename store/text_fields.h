// Reading the decimal fields of the game's text data files.
#pragma once

#include <cstddef>
#include <string_view>

namespace vt {

// Reads a signed decimal number after optional blanks, starting at *pos, and moves *pos past it. False
// when there is no number there, it runs into other characters, or it does not fit in 32 bits.
bool readDecimal(std::string_view text, std::size_t* pos, long* out);

}  // namespace vt
