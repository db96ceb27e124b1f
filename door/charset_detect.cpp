// Finding out at login whether the caller's terminal speaks UTF-8, without asking: a two-byte UTF-8
// character written between two cursor-position requests moves a UTF-8 terminal's cursor one column
// and a code page 437 terminal's two.
#include <string>

#include "door/charset.h"
#include "door/link.h"
#include "door/link_state.h"
#include "door/output.h"
#include "platform/env.h"

namespace vt {

namespace {

// How long a terminal gets to answer both requests; one that never answers is taken for code page 437.
constexpr int kReplyLimitMs = 3000;

// Reads "ESC [ row ; column R" replies out of the caller's bytes, whatever else comes between.
class PositionReplies {
 public:
  void feed(uint8_t b) {
    switch (state_) {
      case 0: state_ = b == 27 ? 1 : 0; break;
      case 1: state_ = b == '[' ? 2 : (b == 27 ? 1 : 0); number_ = 0; break;
      case 2:
        if (b >= '0' && b <= '9') {
          number_ = number_ * 10 + (b - '0');
          if (number_ > 9999) state_ = 0;
        } else {
          state_ = b == ';' ? 3 : 0;
          number_ = 0;
        }
        break;
      case 3:
        if (b >= '0' && b <= '9') {
          number_ = number_ * 10 + (b - '0');
          if (number_ > 9999) state_ = 0;
        } else {
          if (b == 'R') columns[count++ % 2] = number_;
          state_ = b == 27 ? 1 : 0;
        }
        break;
    }
  }
  int columns[2] = {0, 0};
  int count = 0;

 private:
  int state_ = 0;
  int number_ = 0;
};

bool terminalSpeaksUtf8(DoorContext& ctx) {
  sendRemote("\r\x1b[6n\xc3\xa9\x1b[6n", ctx);
  PositionReplies replies;
  const int64_t deadline = env().monotonicMs() + kReplyLimitMs;
  while (replies.count < 2 && linkCarrier(ctx)) {
    while (replies.count < 2 && linkByteWaiting(ctx)) replies.feed(linkTakeByte(ctx));
    int64_t left = deadline - env().monotonicMs();
    if (replies.count >= 2 || left <= 0) break;
    waitForInput(static_cast<int>(left), ctx);
  }
  // The test character goes again.
  sendRemote("\r\x1b[K", ctx);
  return replies.count >= 2 && replies.columns[1] - replies.columns[0] == 1;
}

}  // namespace

bool chooseCallerCharset(CharsetChoice choice, DoorContext& ctx) {
  LinkPort* port = linkState().port.get();
  if (ctx.isLocal || !port) return false;
  bool utf8 = choice == CharsetChoice::Utf8 || (choice == CharsetChoice::Detect && terminalSpeaksUtf8(ctx));
  port->setUtf8(utf8);
  return utf8;
}

}  // namespace vt
