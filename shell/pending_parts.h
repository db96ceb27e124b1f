// Steps the shell calls into parts of the game that are not built yet: the transporter. Its body in
// pending_parts.cpp tells the caller so in one line and goes back to navigation.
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

// ---- The other ship menus: each returns the letter of the next menu, or 0 for none ----
uint8_t transporterMenu(DoorContext& ctx);

}  // namespace vt
