// Self destruct: a countdown any key aborts; at zero the player leaves the universe for good.
#pragma once

#include "door/door_context.h"

namespace vt {

// True when the player is gone (the visit then ends); false when he declined or aborted.
bool selfDestruct(DoorContext& ctx);
// Hands back every holding, frees the slot and the ship's record number, saves the player table.
void removeCurrentPlayer();

}  // namespace vt
