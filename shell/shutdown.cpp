#include "shell/shutdown.h"

#include "door/link.h"
#include "door/local_notice.h"
#include "door/output.h"
#include "platform/env.h"
#include "platform/terminal_painter.h"
#include "shell/save_failure.h"
#include "shell/visit.h"
#include "shell/visit_hooks.h"

namespace vt {

int shutDown(GameRun& run) {
  DoorContext& ctx = run.ctx;
  if (!carrierPresent(ctx)) {
    localText("\x1b[2J");
    localLine("No Carrier Detected");
    paintNow();
    env().sleepMs(500);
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
  return 0;
}

}  // namespace vt
