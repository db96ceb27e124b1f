// What the planet, port and starbase menus share: the command area they write in, writing the holding
// on screen back, and the four holding commands (rename, collect revenue, add to and remove from the
// player's alliance). Every command works on the holding on the viewscreen, the store's current object.
#pragma once

#include <string>

#include "door/door_context.h"
#include "store/object_record.h"

namespace vt {

// Rows 19 to 23 cleared and the cursor at column 1, row 19.
void commandArea(DoorContext& ctx);
// "Port", "Starbase" or "Planet": the kind of the holding on screen.
std::string holdingKindName();
// Writes the holding on screen back, merged with what other nodes did to it. False when another node
// destroyed or captured it meanwhile: the caller is told, and the buffer holds the record as it now is.
bool writeHolding(DoorContext& ctx);
// Whether the record is still the holding `base` was: same number, owner and name.
bool sameHolding(const ObjectRecord& record, const ObjectRecord& base);
// The player's account and ship to disk at once, so a booking on a holding has its other side saved.
void savePlayerSide();

// (Strength + Shields + Guards) div 100, the sum in unsigned 16 bits.
int defenseRating(const ObjectRecord& holding);
// "The Last Venturer here was" and the alias when LastOneHere names a player; then LastOneHere becomes
// the current player (in memory only).
void lastVenturerLine(std::string_view lead, DoorContext& ctx);

void renameHolding(DoorContext& ctx);
void collectRevenue(DoorContext& ctx);
void addHoldingToAlliance(DoorContext& ctx);
void removeHoldingFromAlliance(DoorContext& ctx);

}  // namespace vt
