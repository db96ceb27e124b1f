// What the ship's navigation hands over to menus and devices of other parts of the game: the planet,
// port and starbase menus, conquest, item use, object messages and hailing. The bodies here keep the
// ship flyable until those parts are built: each does nothing, and the docking loops end at once.
#pragma once

#include <cstdint>
#include <string>

#include "door/door_context.h"
#include "store/game_tables.h"

namespace vt {

struct ShipLinks {
  bool busyDialog = false;   // a sub-dialog of a ship menu runs
  bool hailingOpen = false;  // hailing frequencies are open
};
ShipLinks& shipLinks();
void resetShipLinks();

// Docking loops: the menu of the object on screen for a friendly or a foreign holding. Each returns
// the letter of the ship menu to switch to ('T' from a planet: the transporter), or 0.
char planetMenuLoop(bool friendly, bool hasAlliance, DoorContext& ctx);
char portMenuLoop(bool friendly, bool hasAlliance, DoorContext& ctx);
char starbaseMenuLoop(bool friendly, bool hasAlliance, DoorContext& ctx);
// Conquest with storm troopers (conquest.cpp) and the use of a special item (use_item.cpp); both end
// with the navigation menu redrawn.
void conquerObject(DoorContext& ctx);
void useItem(DoorContext& ctx);


}  // namespace vt
