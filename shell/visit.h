// The visit between start-up and shut-down.
#pragma once

#include "door/door_context.h"
#include "shell/run_state.h"

namespace vt {

// The caller is still there: the link has carrier and no hang-up signal has arrived.
bool carrierPresent(DoorContext& ctx);

// An unnamed caller is reported on the local screen; otherwise the caller is served and, while still
// connected, sent back to the BBS with "Returning to".
void runVisit(GameRun& run);

}  // namespace vt
