// Building a new port, starbase or planet from a construction kit in the player's own cell.
#pragma once

#include "door/door_context.h"
#include "store/game_tables.h"

namespace vt {

// Builds a holding of `kind` (Port, Starbase or Planet) owned by the player: asks its name and, for a
// member of an alliance, whether it joins the alliance; writes its record, places it on the map next to
// the ship and tells the news. The caller takes the kit off the ship.
void buildHolding(ObjectKind kind, DoorContext& ctx);

}  // namespace vt
