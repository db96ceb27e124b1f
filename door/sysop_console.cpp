// The sysop's function keys and the local sound switch.
#include "door/sysop_console.h"

#include "door/local_notice.h"
#include "door/local_renderer.h"
#include "door/local_sound.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/game_log.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "platform/node_watch.h"

namespace vt {

namespace {

bool g_localSound = false;

// PC keyboard scan codes written as characters: ';' is 59, the code of F1, and 'D' is 68, that of
// F10.
constexpr uint8_t kF1 = ';', kF2 = '<', kF3 = '=', kF4 = '>', kF5 = '?', kF9 = 'C', kF10 = 'D';
constexpr int kBoostMinutes = 10;

void localBell() { renderChar(7); }

}  // namespace

bool localSound() { return g_localSound; }

void readLocalSound() { g_localSound = localSoundFlag(); }

void writeLocalSound(bool on) {
  // Set before the write, so a failed write still changes what localSound() and the status line
  // report. playTune reads LocSnd.Flg itself and does not look at this variable.
  g_localSound = on;
  Status st = writeWholeFile("LocSnd.Flg", on ? "1" : "0");
  if (!st.ok()) {
    logFailure(st);
    localLine(st.text());
  }
}

void resetSysopConsole() {
  g_localSound = false;
  setFreeMemoryText({});
}

void startSysopWatch(DoorContext& ctx) {
  if (ctx.isLocal) return;
  if (std::string why = startNodeWatch(ctx.nodeNumber); !why.empty()) localLine(" " + why);
}

void sysopKey(DoorContext& ctx) {
  // Read before anything is decided, so the scan code is consumed even when the key has no
  // function.
  uint8_t scan = readLocalKey();
  int16_t& limit = ctx.config.timeLimit;
  switch (scan) {
    case kF1:
      // Only a request: the chat is run by the input loop that sees the flag, as readSecret does.
      ctx.chatRequested = true;
      break;
    case kF2:
      limit = static_cast<int16_t>(limit + kBoostMinutes);
      localBell();
      drawStatusLine(ctx);
      break;
    case kF3:
      writeText("\a", ctx);
      break;
    case kF4:
      writeText("\a", ctx);
      writeLocalSound(!g_localSound);
      drawStatusLine(ctx);
      break;
    case kF5:
      writeText("\a", ctx);
      screenPutText(1, kScreenRows - 1, padRight(" Beep....", kScreenColumns), screenAttribute());
      break;
    case kF9:
      // Takes off a fifth in whole minutes: 60 becomes 48, while a limit of 4 or less stays as it
      // is because 4 / 5 is 0.
      limit = static_cast<int16_t>(limit - limit / 5);
      localBell();
      drawStatusLine(ctx);
      break;
    case kF10:
      ctx.hangUp = true;
      break;
    default:
      // The help line stays until the next redraw.
      showKeyHelp(ctx);
      discardLocalKeys();
      // Leaves before the common redraw below, which would overwrite the help on the same row.
      return;
  }
  drawStatusLine(ctx);
  discardLocalKeys();
}

}  // namespace vt
