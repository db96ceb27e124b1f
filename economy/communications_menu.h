// The ship's communications menu: messages to players, general announcements, messages left at the
// object on screen, and the hailing frequencies that decide whether an object's messages come in by
// themselves when it appears.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// The menu loop; returns 'C', 'T' or 'W' for the next ship menu, or 'N' for navigation.
uint8_t communicationsMenu(DoorContext& ctx);
void communicationsMenuDisplay(DoorContext& ctx);

// Whether the object on screen can carry messages (ships, ports, starbases, planets and probes).
bool canCarryMessages();

}  // namespace vt
