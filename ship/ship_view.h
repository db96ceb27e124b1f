// The ship console's run state: the object on the viewscreen, its attitude, the indicators' last drawn
// levels, the stars, the ship marker's saved cell and what the radar grid shows. One instance per run,
// reached through shipView(); tests reset it with resetShipView().
#pragma once

#include <array>
#include <cstdint>

#include "ship/alert_level.h"
#include "ship/forward_probe.h"
#include "ship/starfield.h"
#include "store/game_tables.h"

namespace vt {

// The object on screen; its record is the store's current object or current device.
struct ViewedObject {
  bool onScreen = false;
  ObjectKind kind = ObjectKind::None;
  int pictureRow = 6;
  PositionCode code = 8;
  int block = 0;  // the picture block it was drawn from, so the erase blanks the same shape
  int32_t recordNo = 0;
  // The picture is on the caller's screen as drawn: false once something was drawn over it (a clear,
  // an explosion), so that the next scan draws it again even for the same object.
  bool pictureIntact = false;
};

// One character of the radar grid as the caller sees it.
struct GridCell {
  uint8_t character = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
};

// The screen cell under the ship's glyph, saved before the glyph is drawn.
struct MarkerSnapshot {
  int column = 0, row = 0;  // 0: nothing saved
  GridCell cell;
};

struct ShipView {
  ViewedObject viewed;
  int8_t attitude = 1;
  AlertLevel lastAlert = AlertLevel::Unknown;
  bool shieldsRaised = false;
  bool targetLocked = false;  // the lock frame is drawn on the viewscreen
  Starfield stars;
  MarkerSnapshot marker;
  // The radar grid's 48 cells as drawn (element 0 unused). The forward scan reads this copy instead of
  // the local screen: it answers with the same characters the grid shows, including the heading glyph.
  std::array<GridCell, 49> radar{};
  int32_t lastMessagesRecord = 0;  // object whose messages were shown last
};

ShipView& shipView();
// Boarding: nothing on screen, six stars from freshly seeded slots.
void prepareConsoleForBoarding();
// Leaving the ship: attitude back to 0 (cruise).
void resetAttitude();
// Hailing frequencies: messages left at hostile objects come in while they are open.
void setHailingOpen(bool open);
// Start values of a run: attitude 1 (Cruise), alert level to be drawn, shields down, nothing on screen.
void resetShipView();

}  // namespace vt
