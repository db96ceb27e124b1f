// Steps the shell calls into parts of the game that are not built yet: the daily arrival, the credits
// bank and shipyard, and the ship menus other than navigation. Each body in
// pending_parts.cpp returns at once; a menu that returns no letter ends the stay aboard.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "door/wait_hooks.h"    // runChat
#include "shell/visit_hooks.h"  // redrawStatusLine
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"

namespace vt {

// Experience, fuel and planet yields of the first visit of a day.
void dailyArrival(DoorContext& ctx);

// ---- The other ship menus: each returns the letter of the next menu, or 0 for none ----
uint8_t computerMenu(DoorContext& ctx);
uint8_t weaponsMenu(DoorContext& ctx);
uint8_t transporterMenu(DoorContext& ctx);

}  // namespace vt
