// Shut-down: taking leave of the caller, closing the link and writing the player's state back.
#pragma once

#include "shell/run_state.h"

namespace vt {

// Returns the exit code (0).
int shutDown(GameRun& run);

}  // namespace vt
