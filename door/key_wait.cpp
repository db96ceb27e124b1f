// The two key waits. Both guard the visit while they wait (time limit, idle warning and drop, sysop
// keys) and sleep between passes until the next thing that can happen: a byte from the caller or the
// local keyboard, a hang-up signal, the next minute of the clock, or, aboard the ship, the next
// second's background-event passes. An idle node wakes once a minute; aboard, once a second while
// anything around the ship can act, and every few seconds in a still sector.
#include <algorithm>
#include <string>

#include "door/input.h"
#include "door/input_state.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "door/wait_hooks.h"
#include "platform/env.h"
#include "platform/local_keyboard.h"

namespace vt {

namespace {

constexpr uint8_t kEsc = 27;

uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

int msUntilNextMinute(const WallTime& t) { return (59 - t.second) * 1000 + (100 - t.hundredths) * 10; }

// How long a wait may sleep before the next pass is due: the next minute, or sooner aboard when the
// background events want their next wake-up (ship/background_events.cpp).
int passTimeout() {
  const WallTime t = env().now();
  const int ms = msUntilNextMinute(t), background = msUntilBackgroundPass(t);
  return background < 0 ? ms : std::min(ms, background);
}

// A remote byte, or 0 when none arrives within the gap.
uint8_t nextRemote(DoorContext& ctx) {
  if (!linkByteWaiting(ctx)) waitForInput(kSequenceGapMs, ctx);
  return linkTakeByte(ctx);
}

bool inputWaiting(DoorContext& ctx) { return ctx.isLocal ? localKeyWaiting() : linkByteWaiting(ctx); }
uint8_t takeInput(DoorContext& ctx) { return ctx.isLocal ? readLocalKey() : linkTakeByte(ctx); }

// The rest of a key sequence after a 0 or ESC: an ANSI cursor key (ESC [ letter) becomes its letter,
// a local extended key (0, scan code) its scan code; a lone ESC becomes 0.
uint8_t readKeySequence(DoorContext& ctx) {
  uint8_t key;
  if (ctx.isLocal) {
    if (!localKeyWaiting()) waitForInput(kSequenceGapMs, ctx);
    key = localKeyWaiting() ? upper(readLocalKey()) : 0;
  } else {
    if (!linkByteWaiting(ctx)) waitForInput(kSequenceGapMs, ctx);
    key = upper(nextRemote(ctx));
    if (!linkByteWaiting(ctx)) waitForInput(kSequenceGapMs, ctx);
  }
  while (key == 0 && inputWaiting(ctx)) key = upper(takeInput(ctx));
  while (key == '[') key = upper(ctx.isLocal ? (localKeyWaiting() ? readLocalKey() : 0) : nextRemote(ctx));
  while (inputWaiting(ctx)) key = upper(takeInput(ctx));
  return key;
}

void inactivityWarningOnMessageLine(DoorContext& ctx) {
  gotoXY(1, 17, ctx);
  setColour(15, 0, ctx);
  writeText(" ", ctx);
  clearLine(ctx);
  gotoXY(1, 17, ctx);
  setColour(12, 0, ctx);
  writeText("Inactivity Warning !!!\a\a", ctx);
  gotoXY(ctx.savedX, ctx.savedY, ctx);
}

void inactivityWarningOnRow24(DoorContext& ctx) {
  int x = localCursorX(), y = localCursorY();
  gotoXY(1, 24, ctx);
  sendRemote("\a", ctx);
  writeText("Inactivity Warning !!!", ctx);
  sendRemote("\a\a", ctx);
  gotoXY(x, y, ctx);
}

// The local keys left over when a menu wait ends: "]" empties the caller's type-ahead, ";" asks for a
// chat, "D" (also the scan code of F10) hangs up.
void finalLocalKeys(DoorContext& ctx) {
  if (ctx.isLocal || !localKeyWaiting()) return;
  uint8_t last = 0;
  while (localKeyWaiting()) last = readLocalKey();
  if (last == ']') discardInput(ctx);
  if (last == ';') ctx.chatRequested = true;
  if (last == 'D') ctx.hangUp = true;
}

}  // namespace

uint8_t waitKey(const KeySet& allowed, DoorContext& ctx) {
  InputState& st = inputState();
  st.minuteStamp = clockText();
  int idle = 0;
  if (!linkCarrier(ctx) || ctx.hangUp) return 0;

  uint8_t key = 0;
  bool taken = false;
  for (;;) {
    backgroundWindow(ctx);
    checkTime(ctx);

    if (!ctx.isLocal && localKeyWaiting()) {
      if (readLocalKey() == 0)
        sysopKey(ctx);
      else
        showKeyHelp(ctx);
    }

    if (std::string now = clockText(); now != st.minuteStamp) {
      gotoXY(58, 24, ctx);
      showMinutesLeft(ctx);
      clearRecentlyTraded();
      gotoXY(ctx.savedX, ctx.savedY, ctx);
      drawStatusLine(ctx);
      st.minuteStamp = now;
      ++idle;
      if (idle > 3) inactivityWarningOnMessageLine(ctx);
      if (idle > 4) ctx.hangUp = true;
    }

    key = 0;
    taken = false;
    if (inputWaiting(ctx)) {
      key = upper(takeInput(ctx));
      taken = true;
      if (key == 0 || key == kEsc) key = readKeySequence(ctx);
      if (key == ';') ctx.chatRequested = true;
    } else {
      linkTrustLastRead(ctx);  // the read that found nothing answers the carrier check below too
    }

    if ((taken && allowed.test(key)) || ctx.hangUp || !linkCarrier(ctx)) break;
    if (!taken) waitForInput(passTimeout(), ctx);
  }
  finalLocalKeys(ctx);
  if (taken) linkTrustLastRead(ctx);
  return taken && allowed.test(key) ? key : 0;
}

bool keyWaiting(DoorContext& ctx) { return localKeyWaiting() || linkByteWaiting(ctx); }

uint8_t readKey(DoorContext& ctx) {
  int idle = 0;
  std::string minute = clockText();
  uint8_t key = 0;
  while (key == 0 && linkCarrier(ctx) && !ctx.hangUp && !ctx.chatRequested) {
    if (std::string now = clockText(); now != minute) {
      ++idle;
      minute = now;
      if (idle > 2) inactivityWarningOnRow24(ctx);
      if (idle > 3) ctx.hangUp = true;
    }
    bool any = false;
    if (!ctx.chatRequested && !ctx.hangUp && localKeyWaiting()) {
      any = true;
      key = readLocalKey();
      if (key == 0) {
        sysopKey(ctx);
        drawStatusLine(ctx);
      } else {
        showKeyHelp(ctx);
      }
    } else if (linkByteWaiting(ctx)) {
      any = true;
      key = linkTakeByte(ctx);
    }
    checkTime(ctx);
    if (!any && key == 0 && !ctx.hangUp && !ctx.chatRequested) waitForInput(msUntilNextMinute(env().now()), ctx);
  }
  if (!linkCarrier(ctx)) ctx.hangUp = true;
  drawStatusLine(ctx);
  if (key != 0) linkTrustLastRead(ctx);
  return key;
}

}  // namespace vt
