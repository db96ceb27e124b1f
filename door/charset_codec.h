// The caller's bytes on a UTF-8 terminal. Going out, every code page 437 byte becomes its glyph in
// UTF-8 through the one table of platform/cp437.h, the control range included (the radar's ship and
// seeker icons are bytes 28 and 29), except the controls a BBS terminal acts on (bell, backspace, tab,
// line feed, carriage return, escape) and the escape sequences themselves. ANSI music ("ESC[M" up to
// byte 14) is dropped: on these terminals "ESC[M" deletes a line. Coming in, UTF-8 keys become their
// code page 437 byte, or "?" when there is none. Both keep their state across calls, so a sequence
// split between two reads or writes is handled the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

class Utf8Encoder {
 public:
  void encode(std::string_view cp437, std::string& out);
  void reset() { state_ = State::Text; }

 private:
  enum class State { Text, Esc, CsiStart, Csi, Music };
  State state_ = State::Text;
};

class Utf8Decoder {
 public:
  void decode(std::string_view utf8, std::string& out);
  void reset() {
    pending_ = 0;
    code_ = 0;
  }

 private:
  int pending_ = 0;    // continuation bytes still expected
  char32_t code_ = 0;
};

}  // namespace vt
