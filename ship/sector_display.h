// The ship console: drawing it, keeping the radar grid in step with the sector in memory, and the
// forward scan that decides which object is on the viewscreen.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "ship/forward_probe.h"
#include "store/game_tables.h"
#include "store/object_record.h"

namespace vt {

// The whole console, in order: title, viewscreen, stars, radar, class line, labels and status panel,
// status and location values, indicators, ship marker, sector objects, forward scan.
void drawConsole(DoorContext& ctx);
// Row 15: the name of the current galaxy.
void drawGalaxyNameLine(DoorContext& ctx);

void drawSectorObjects(DoorContext& ctx);
// A position outside 1..48 is replaced by a random one (and a snapshot taken).
void drawShipMarker(bool takeSnapshot, DoorContext& ctx);
void restoreShipCell(DoorContext& ctx);
void drawIcon(int cell, uint8_t character, int colour, DoorContext& ctx);
void blankCell(int cell, DoorContext& ctx);
// Blanks the radar cells (and what the scan knows of them).
void clearRadarGrid(DoorContext& ctx);

void forwardScan(DoorContext& ctx);
void showObjectPicture(ObjectKind kind, PositionCode code, DoorContext& ctx);
void eraseObjectPicture(DoorContext& ctx);
void announceObject(int alliance, OwnerCode owner, ObjectKind kind, DoorContext& ctx);

void updateAlert(DoorContext& ctx);
void updateShieldStatus(DoorContext& ctx);

void drawStars(DoorContext& ctx);
void advanceStars(DoorContext& ctx);

// The picture file of a kind ("" for black holes and other values).
const char* pictureFileOf(ObjectKind kind);
// Shows one section of a picture file from column 1 of `row`, kept inside the viewscreen.
void showPictureSection(const char* file, int section, int row, DoorContext& ctx);

}  // namespace vt
