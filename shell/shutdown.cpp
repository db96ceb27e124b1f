#include "shell/shutdown.h"

#include "door/caller_link.h"
#include "door/input.h"
#include "door/link.h"
#include "door/local_notice.h"
#include "door/output.h"
#include "platform/env.h"
#include "platform/game_log.h"
#include "platform/terminal_painter.h"
#include "shell/save_failure.h"
#include "shell/visit.h"
#include "shell/visit_hooks.h"
#include "platform/pause.h"

namespace vt {

namespace {
// The lines of the local screen that stay on the sysop's terminal after a visit.
constexpr int kGoodbyeLines = 3;

std::string endText(bool carrier, DoorContext& ctx) {
  if (!carrier) return "end, carrier lost";
  if (minutesLeft(ctx) < 2) return "end, time limit";
  return "end, returned to the BBS";
}
}  // namespace

int shutDown(GameRun& run) {
  DoorContext& ctx = run.ctx;
  const bool carrier = carrierPresent(ctx);
  if (!carrier) {
    localText("\x1b[2J");
    localLine("No Carrier Detected");
    // The reason the BBS's link was unusable stays readable after the clear.
    if (std::string why = linkFailure(); !why.empty()) localNote(why);
    paintNow();
    pauseMs(500);
  }
  writeText("\x1b[0;1;37m ", ctx);

  // The saves come before the link closes, so that a caller still connected hears of a refused write.
  writeBackOwnShip();
  storeCurrentPlayerAtExit();
  if (run.saveOnExit) {
    if (Status s = savePlayerTableAtExit(); !s) reportSaveFailure(s, ctx);
  }
  saveShipyardAtExit();
  if (!ctx.isLocal) linkClose(ctx);

  localColour(15, 0);
  localText(".");
  paintNow();
  keepLastLinesForExit(kGoodbyeLines);
  logLine(endText(carrier, ctx));
  return 0;
}

}  // namespace vt
