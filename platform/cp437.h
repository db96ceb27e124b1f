// Code page 437 as Unicode: the glyphs a PC text screen shows for each byte, control bytes included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// The Unicode code point the PC shows for a byte (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t byte);
// The same as UTF-8.
std::string_view cp437Utf8(uint8_t byte);
// A whole text.
std::string cp437ToUtf8(std::string_view text);
// The byte that shows a code point: ASCII as itself, the glyphs of 0x7F to 0xFF as their byte, and,
// when controlGlyphs is set, the glyphs of the control range as theirs; -1 for anything else.
int unicodeToCp437(char32_t code, bool controlGlyphs = false);

}  // namespace vt
