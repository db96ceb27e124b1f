// The computer's reports: sector and galaxy scans of the map in memory, planet and vessel scans of the
// object on screen, the on-board and universal inventories, and the holdings search over the universe.
#pragma once

#include "door/door_context.h"
#include "store/game_tables.h"
#include "store/object_record.h"

namespace vt {

void sectorScan(DoorContext& ctx);
void galaxyScan(DoorContext& ctx);
// False when no planet (no ship, port or starbase) is on screen: the error line is shown.
bool planetScan(DoorContext& ctx);
bool vesselScan(DoorContext& ctx);
void inventory(DoorContext& ctx);
// Every cell of the kind the player holds, galaxy by galaxy; leaves the map in memory holding the last
// galaxy read (the caller reloads his own).
void ownedReport(int playerNo, ObjectKind kind, DoorContext& ctx);
// The owner text of a listing line: "Deployed by"/"Controlled by" and the name in magenta, or the Prime
// Objective text in blinking light red.
void writeOwnerWithPrefix(ObjectKind kind, OwnerCode owner, DoorContext& ctx);
// The alert indicator shows Cruise until the next update draws the true level.
void redAlertCancel(DoorContext& ctx);

}  // namespace vt
