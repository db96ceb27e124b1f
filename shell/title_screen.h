// The title screen with the main menu, and the instructions screen.
#pragma once

#include "door/door_context.h"

namespace vt {

void showTitle(DoorContext& ctx);
// The main menu's three columns of entries (part of the title screen).
void drawMainMenu(DoorContext& ctx);
void showInstructions(DoorContext& ctx);

}  // namespace vt
