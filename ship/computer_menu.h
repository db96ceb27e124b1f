// The computer menu: scans, inventories, red alert cancel, self destruct, and the way to the alliances.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// Returns 'M', 'T', 'W' or 'N' (navigation) to the ship command loop, or 0 when the call ends.
uint8_t computerMenu(DoorContext& ctx);
void drawComputerMenu(DoorContext& ctx);

}  // namespace vt
