/*
 * Takes a named, connected caller through the visit: the death check, the login and main menu,
 * then the farewell. An early return skips only what is left here, because runGame calls shutDown
 * after runVisit either way.
 */
#include "shell/visit.h"

#include "door/input.h"
#include "door/link.h"
#include "door/local_notice.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/game_log.h"
#include "platform/hangup_signals.h"
#include "shell/visit_hooks.h"

namespace vt {

namespace {
constexpr int kBrightRed = 12;
constexpr int kBrightWhite = 15;
}  // namespace

bool carrierPresent(DoorContext& ctx) { return !hangupSignalled() && linkCarrier(ctx); }

void runVisit(GameRun& run) {
  DoorContext& ctx = run.ctx;
  if (trimRight(ctx.config.userName.str()).empty()) {
    localText("Error.... User Name UNKNOWN !!\r\nProgram Terminated.");
    keepNoteForExit("Error.... User Name UNKNOWN !!");
    keepNoteForExit("Program Terminated.");
    logFailure("stopped: the drop file names no caller");
    return;
  }
  if (!carrierPresent(ctx)) return;

  // Must be set before the login, which takes it from the run.
  run.diedRecently = checkDiedRecently(ctx.config.userName.str());
  if (!ctx.isLocal) discardInput(ctx);
  ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));
  redrawStatusLine(ctx);
  // Passes the signal on to code that looks only at ctx.hangUp.
  if (hangupSignalled()) ctx.hangUp = true;
  // A line speed of 0 lets the login run whatever the carrier and hang-up tests say.
  if ((carrierPresent(ctx) && !ctx.hangUp) || ctx.lineSpeed == 0) runLoginAndMainMenu(run);

  if (!carrierPresent(ctx)) return;
  gotoXY(1, 24, ctx);
  if (minutesLeft(ctx) < 2) {
    setColour(kBrightRed, 0, ctx);
    writeLine("Time Limit Exceeded....", ctx);
  }
  setColour(kBrightWhite, 0, ctx);
  writeLine("Returning to " + ctx.config.bbsName.str(), ctx);
  redrawStatusLine(ctx);
}

}  // namespace vt
