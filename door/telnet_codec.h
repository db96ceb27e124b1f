// Telnet on an inherited BBS socket. The BBS has already negotiated the session; the door only keeps
// telnet's framing intact: a data byte 255 goes out as 255 255; commands, option negotiations and
// subnegotiations from the caller are skipped; CR NUL and CR LF from the caller read as one CR. The
// decoder keeps its state between reads, so a sequence split across two reads is handled the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

class TelnetDecoder {
 public:
  // A subnegotiation longer than this has lost its IAC SE (a broken client): the decoder gives up on it
  // and reads on as data, instead of swallowing every later key. Real ones (terminal type, window
  // size, environment) are far shorter.
  static constexpr int kMaxSubnegotiation = 256;

  // Appends the caller's data bytes found in `in` to `out`.
  void decode(std::string_view in, std::string& out);
  void reset() {
    state_ = State::Data;
    subLength_ = 0;
  }

 private:
  enum class State { Data, AfterCr, Command, Option, Sub, SubCommand };
  State state_ = State::Data;
  int subLength_ = 0;
};

// The bytes to put on the wire for `data`: every 255 doubled.
std::string telnetEscape(std::string_view data);

}  // namespace vt
