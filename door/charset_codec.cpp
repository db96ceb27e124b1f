/*
 * Translates the byte stream between the game's code page 437 and a UTF-8 terminal, one byte at a
 * time. Both directions are state machines that append to the caller's string and hold an
 * unfinished sequence in their members, so one object must serve one stream in order until it is
 * reset.
 */
#include "door/charset_codec.h"

#include "platform/cp437.h"

namespace vt {

namespace {
constexpr uint8_t kEsc = 27, kMusicEnd = 14;

bool passesAsControl(uint8_t b) { return b == 7 || b == 8 || b == 9 || b == 10 || b == 13; }
}  // namespace

void Utf8Encoder::encode(std::string_view cp437, std::string& out) {
  for (char c : cp437) {
    auto b = static_cast<uint8_t>(c);
    switch (state_) {
      case State::Text:
        if (b == kEsc) {
          state_ = State::Esc;  // held until the next byte says what follows
        } else if (passesAsControl(b)) {
          out.push_back(c);
        } else {
          out += cp437Utf8(b);
        }
        break;
      case State::Esc:
        if (b == '[') {
          state_ = State::CsiStart;
        } else {
          out.push_back(static_cast<char>(kEsc));
          out.push_back(c);
          state_ = State::Text;
        }
        break;
      // "ESC [" is still held back here, so music vanishes whole; an M after parameters, as in
      // "ESC[2M", is passed on.
      case State::CsiStart:
        if (b == 'M') {
          state_ = State::Music;
          break;
        }
        out += "\x1b[";
        state_ = State::Csi;
        [[fallthrough]];
      case State::Csi:
        out.push_back(c);
        // A byte from 0x40 to 0x7E ends the sequence; parameters lie below that.
        if (b >= 0x40 && b <= 0x7E) state_ = State::Text;
        break;
      case State::Music:
        if (b == kMusicEnd) state_ = State::Text;
        break;
    }
  }
}

void Utf8Decoder::decode(std::string_view utf8, std::string& out) {
  for (char c : utf8) {
    auto b = static_cast<uint8_t>(c);
    if (pending_ > 0 && (b & 0xC0) == 0x80) {
      // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233.
      code_ = (code_ << 6) | (b & 0x3F);
      if (--pending_ == 0) {
        int cp = unicodeToCp437(code_);
        out.push_back(cp < 0 ? '?' : static_cast<char>(cp));
      }
      continue;
    }
    // The interrupting byte is not lost: it is decoded afresh below.
    if (pending_ > 0) {
      out.push_back('?');  // a sequence cut short
      pending_ = 0;
    }
    if (b < 0x80) {
      out.push_back(c);
    } else if ((b & 0xE0) == 0xC0) {
      code_ = b & 0x1F;
      pending_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
      code_ = b & 0x0F;
      pending_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
      code_ = b & 0x07;
      pending_ = 3;
    } else {
      out.push_back('?');  // a stray continuation byte or no UTF-8 at all
    }
  }
}

}  // namespace vt
