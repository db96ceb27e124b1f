// The weapons menu: phasors, photons, the target lock, the shields and the launch tube.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// Returns 'C', 'N' or 'T' to the ship command loop, or 0 when the call ends.
uint8_t weaponsMenu(DoorContext& ctx);
void drawWeaponsMenu(DoorContext& ctx);

}  // namespace vt
