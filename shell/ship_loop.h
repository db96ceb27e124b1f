// Aboard: the ship is taken off the galaxy map, the console is drawn, and the player moves between the
// ship's menus until leaving; the ship then goes back on the map.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

void shipCommandLoop(DoorContext& ctx);

// The menu a returned letter leads to: N, C, W, T or M; anything else is navigation.
uint8_t nextShipMenu(uint8_t letter);

}  // namespace vt
