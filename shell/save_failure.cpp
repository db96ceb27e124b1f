/*
 * Logs a failed save before testing the carrier, so the failure is recorded even when the caller
 * has gone.
 */
#include "shell/save_failure.h"

#include "door/link.h"
#include "door/output.h"
#include "platform/game_log.h"

namespace vt {

void reportSaveFailure(const Status& failure, DoorContext& ctx) {
  logFailure(failure);
  if (!linkCarrier(ctx)) return;
  writeLine("", ctx);
  setColour(12, 0, ctx);
  writeLine(kSaveFailedText, ctx);
  writeLine(kSaveFailedAdvice, ctx);
  setColour(15, 0, ctx);
}

}  // namespace vt
