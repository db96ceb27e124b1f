/*
 * Takes telnet's framing off received bytes and puts it on bytes to be sent. Decoding is a state
 * machine fed one byte at a time, while escaping holds no state and treats each block by itself.
 */
#include "door/telnet_codec.h"

namespace vt {

namespace {
constexpr uint8_t kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;
}

void TelnetDecoder::decode(std::string_view in, std::string& out) {
  for (unsigned char b : in) {
    switch (state_) {
      case State::AfterCr:
        state_ = State::Data;
        // Any other byte falls through and is decoded as usual, so CR 'A' gives both bytes and CR
        // 255 still starts a command.
        if (b == 0 || b == '\n') break;
        [[fallthrough]];
      case State::Data:
        if (b == kIac) {
          state_ = State::Command;
        } else {
          out.push_back(static_cast<char>(b));
          if (b == '\r') state_ = State::AfterCr;
        }
        break;
      case State::Command:
        if (b == kIac) {
          out.push_back(static_cast<char>(kIac));
          state_ = State::Data;
        } else if (b == kSb) {
          state_ = State::Sub;
          subLength_ = 0;
        } else if (b >= kWill && b <= kDont) {
          state_ = State::Option;
        } else {
          state_ = State::Data;  // a two-byte command (NOP, AYT, GA, ...)
        }
        break;
      case State::Option:
        state_ = State::Data;
        break;
      case State::Sub:
        // The 257th byte counted here ends the skipping and is itself kept as data.
        if (++subLength_ > kMaxSubnegotiation) {
          state_ = State::Data;
          out.push_back(static_cast<char>(b));
        } else if (b == kIac) {
          state_ = State::SubCommand;
        }
        break;
      case State::SubCommand:
        // Only SE ends the subnegotiation; a doubled 255 inside it goes back to skipping.
        state_ = (b == kSe) ? State::Data : State::Sub;
        break;
    }
  }
}

std::string telnetEscape(std::string_view data) {
  std::string out;
  out.reserve(data.size() + 8);
  for (char c : data) {
    out.push_back(c);
    if (static_cast<unsigned char>(c) == kIac) out.push_back(c);
  }
  return out;
}

}  // namespace vt
