// Steps the shell calls into parts of the game that are not built yet: the credits
// bank and shipyard, and the ship menus other than navigation. Each body in
// pending_parts.cpp returns at once; a menu that returns no letter ends the stay aboard.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "door/wait_hooks.h"    // runChat
#include "shell/visit_hooks.h"  // redrawStatusLine
#include "ship/computer_menu.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "ship/weapons_menu.h"

namespace vt {

void creditsExchange(DoorContext& ctx);
void shipyard(DoorContext& ctx);

// ---- The other ship menus: each returns the letter of the next menu, or 0 for none ----
uint8_t transporterMenu(DoorContext& ctx);
uint8_t communicationsMenu(DoorContext& ctx);
// The alliances menu of the computer menu: says in one line that it is not open yet.
void alliancesMenu(DoorContext& ctx);

}  // namespace vt
