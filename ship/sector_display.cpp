/*
 * Draws the ship's console and remembers in the ship view what it drew, so that later calls can
 * repaint single parts. The radar array mirrors the characters on the grid, the marker holds what
 * lay under the ship, and the viewed object describes the picture on the viewscreen. drawConsole
 * resets these records and rebuilds the whole screen. forwardScan then searches the radar mirror,
 * not the map, for an icon ahead of the ship, looks that cell up in the map and loads its object.
 * The kind and attitude it sets steer the alert indicator and the commands that work on the
 * current object.
 */
#include "ship/sector_display.h"

#include <string>

#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "ship/console_geometry.h"
#include "ship/geography.h"
#include "ship/picture_cache.h"
#include "ship/ship_links.h"
#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/alliance_file.h"
#include "store/player_messages.h"
#include "store/store_state.h"

namespace vt {


namespace {

// drawConsole prints exactly eight of these, one row each, so its loop count and this list must
// change together.
constexpr const char* kStatusLabels[] = {
    " Fuel...               Units", " Life Support          Units", " Hyper-Drives          Units",
    " Photon Missiles       Units", " Shields               Units", " Phasors", " Warp Engines", " Transporter",
};

// A ship class that a damaged record holds outside 1..6 is drawn as class 1.
int consoleClass() {
  // Keeps the colours derived from the class in range: cls + 8 runs from 9 to 14.
  const int cls = storeState().ship.Class;
  return cls >= 1 && cls <= 6 ? cls : 1;
}

// n must not be negative: the cast would turn -1 into an enormous length.
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// ESC [ M opens an ANSI music string and byte 14 closes it.
void playEffect(std::string_view music, DoorContext& ctx) {
  playTune("\x1b[M" + std::string(music) + "\x0e", ctx);
}

// Changes the screen and the mirror together so that they cannot drift apart. The cell number is
// not checked here; the callers do that. A space is written in whatever colour is in force, which
// is why blankCell sets one first.
void putGridCell(int cell, const GridCell& g, DoorContext& ctx) {
  gotoXY(radarColumn(cell), radarRow(cell), ctx);
  if (g.character != ' ') setColour(g.foreground, g.background, ctx);
  writeText(std::string(1, static_cast<char>(g.character)), ctx);
  shipView().radar[cell] = g;
}

// Stars are drawn in light grey, set once before a whole field is drawn.
void drawStar(Star& s, DoorContext& ctx) {
  // A star outside the field is seeded anew, at most 16 times so that the loop is sure to end. s
  // is a reference, so the place drawn is the one eraseStar clears later.
  for (int tries = 0; !starInside(s) && tries < 16; ++tries) s = seedStar();
  if (!starInside(s)) s.column = console::kStarLeft;
  gotoXY(s.column, s.row, ctx);
  writeText(".", ctx);
}

void eraseStar(const Star& s, DoorContext& ctx) {
  gotoXY(s.column, s.row, ctx);
  writeText(" ", ctx);
}

}  // namespace

const char* pictureFileOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Ship: return "Ship.ans";
    case ObjectKind::Port: return "Port.ans";
    case ObjectKind::Starbase: return "StarBase.ans";
    case ObjectKind::Planet: return "Planet.ans";
    case ObjectKind::Mine: return "Mine.ans";
    case ObjectKind::Probe: return "Probe.ans";
    case ObjectKind::Seeker: return "Seeker.ans";
    default: return "";
  }
}

// Does not move the cursor: the caller must put it at column 1 of `row` first, because the clipped
// bytes assume that start. A missing file or section draws nothing.
void showPictureSection(const char* file, int section, int row, DoorContext& ctx) {
  if (!*file) return;
  if (const std::string* bytes = pictureSectionBytes(file, section, row)) writeText(*bytes, ctx);
}

void drawGalaxyNameLine(DoorContext& ctx) {
  gotoXY(1, console::kGalaxyNameRow, ctx);
  setColour(15, 0, ctx);
  writeText(galaxyName(storeState().player.Galaxy), ctx);
}

void drawConsole(DoorContext& ctx) {
  const StoreState& st = storeState();
  ShipView& v = shipView();
  const int cls = consoleClass();
  clearAndTitle(ctx);
  // The cleared screen shows no icons, so the mirror and the marker must forget theirs, or
  // restoreShipCell could bring back an old one.
  v.radar.fill(GridCell{});
  v.marker = MarkerSnapshot{};
  v.viewed.pictureIntact = false;  // the screen was cleared under it

  // Viewscreen box.
  setColour(9, cls == 1 ? 0 : cls, ctx);
  gotoXY(console::kViewLeft, console::kViewTop, ctx);
  writeText("\xDA" + repeat('\xC4', 33) + "\xBF", ctx);
  for (int row = console::kInsideTop; row <= console::kInsideBottom; ++row) {
    gotoXY(console::kViewLeft, row, ctx);
    writeText("\xB3", ctx);
    gotoXY(console::kViewRight, row, ctx);
    writeText("\xB3", ctx);
  }
  gotoXY(console::kViewLeft, console::kViewBottom, ctx);
  writeText("\xC0" + repeat('\xC4', 33) + "\xD9", ctx);
  drawStars(ctx);

  // Radar title and grid box.
  gotoXY(console::kRadarTitleColumn, console::kRadarTitleRow, ctx);
  setColour(0, 7, ctx);
  writeText("\xB1\xB0Radar Scan\xB0\xB1", ctx);
  setColour(cls + 8, cls == 1 ? 0 : 7, ctx);
  gotoXY(console::kRadarBoxLeft, console::kRadarBoxTop, ctx);
  writeText("\xDA" + repeat('\xC4', 12) + "\xBF", ctx);
  for (int row = console::kRadarTop; row < console::kRadarTop + console::kSectorHeight; ++row) {
    gotoXY(console::kRadarBoxLeft, row, ctx);
    writeText("\xB3", ctx);
    gotoXY(console::kRadarBoxRight, row, ctx);
    writeText("\xB3", ctx);
  }
  gotoXY(console::kRadarBoxLeft, console::kRadarBoxBottom, ctx);
  writeText("\xC0" + repeat('\xC4', 12) + "\xD9", ctx);

  // Class line.
  gotoXY(console::kClassColumn, console::kClassRow, ctx);
  setColour(cls + 8, 0, ctx);
  writeText(padRight(std::string(shipClassName(cls)) + (cls >= 4 ? " Class Star Cruiser" : " Class Cruiser"), 30), ctx);

  // Labels of rows 13 and 14.
  gotoXY(1, console::kLabelRow, ctx);
  setColour(15, cls, ctx);
  writeText("  Galaxy  ", ctx);
  setColour(11, cls, ctx);
  writeText("   Sector  ", ctx);
  setColour(14, cls, ctx);
  writeText("  Location    ", ctx);
  // Gives the right-hand labels a background that differs from the left-hand one for each class:
  // class 1 gets 5, class 4 gets 1, class 6 gets 3.
  const int second = (cls + 3) % 7 + 1;
  setColour(10, second, ctx);
  writeText("     Credits     ", ctx);
  setColour(11, second, ctx);
  writeText("  Alignment  ", ctx);
  setColour(14, second, ctx);
  writeText("  Experience  ", ctx);

  // Status panel.
  gotoXY(console::kStatusColumn, console::kStatusTop, ctx);
  setColour(15, 0, ctx);
  writeText(" Status : ", ctx);
  setColour(14, 0, ctx);
  writeText(trimRight(st.ship.Name.str()), ctx);
  setColour(7, 0, ctx);
  for (int i = 0; i < 8; ++i) {
    gotoXY(console::kStatusColumn, console::kStatusTop + 1 + i, ctx);
    writeText(kStatusLabels[i], ctx);
  }
  for (int item : {5, 6, 19, 7, 12, 17, 16, 18}) refreshStatusField(item, ctx);
  showLocation(ctx);
  showCredits(ctx);

  // The indicator was wiped with the screen; without this reset an unchanged level would leave its
  // place empty.
  v.lastAlert = AlertLevel::Unknown;
  updateAlert(ctx);
  updateShieldStatus(ctx);
  drawShipMarker(true, ctx);
  // Must come before forwardScan, which finds objects only by the icons placed in the radar mirror
  // here.
  drawSectorObjects(ctx);
  forwardScan(ctx);
}

void drawSectorObjects(DoorContext& ctx) {
  const StoreState& st = storeState();
  const int sector = st.player.Sector;
  if (!validSector(sector)) return;
  for (int cell = 1; cell <= console::kSectorCells; ++cell) {
    const MapCell& c = st.galaxy.at(sector, cell);
    const int kind = toInt(c.Kind);
    // A cloaked object gets no icon, so forwardScan does not find it through this drawing either.
    if (c.RecordNo == 0 || c.Cloaked || kind < 1 || kind > kKindCount) continue;
    // The player's own ship is shown by drawShipMarker as a glyph for its heading.
    if (c.Kind == ObjectKind::Ship && c.RecordNo == st.player.ShipNo) continue;
    // Owner codes below -6 turn the icon light red: -7 does, while -6 keeps the colour of its
    // kind.
    drawIcon(cell, kindIcon(c.Kind), c.Owner < -6 ? 12 : kindColour(c.Kind), ctx);
  }
}

// takeSnapshot must be true when the ship has entered a cell and false when it is redrawn in
// place. A snapshot taken on a redraw would hold the ship's own glyph, and restoreShipCell would
// then leave a ghost ship behind.
void drawShipMarker(bool takeSnapshot, DoorContext& ctx) {
  StoreState& st = storeState();
  ShipView& v = shipView();
  if (!validCell(st.Position)) {
    st.Position = static_cast<uint16_t>(1 + env().random(47));
    // The old snapshot belongs to another cell, so a new one is forced whatever the caller asked.
    takeSnapshot = true;
  }
  const int cell = st.Position;
  if (takeSnapshot) v.marker = MarkerSnapshot{radarColumn(cell), radarRow(cell), v.radar[cell]};
  const uint8_t glyph = headingGlyph(st.player.Heading);
  if (glyph == 0) return;
  gotoXY(radarColumn(cell), radarRow(cell), ctx);
  setColour(11, 0, ctx);
  writeText(std::string(1, static_cast<char>(glyph)), ctx);
  v.radar[cell] = GridCell{glyph, 11, 0};
}

// Call this before the ship is drawn elsewhere, because a new snapshot replaces the one needed
// here. Column 0 means there is nothing to restore.
void restoreShipCell(DoorContext& ctx) {
  const MarkerSnapshot& m = shipView().marker;
  if (m.column == 0) return;
  // Turns the screen place back into a cell number counted from 1: the top left place gives 0 + 0
  // + 1 = 1, and the first place of the second row gives kSectorWidth + 1.
  const int cell = (m.row - console::kRadarTop) * console::kSectorWidth + (m.column - console::kRadarLeft) + 1;
  if (!validCell(cell)) return;
  putGridCell(cell, m.cell, ctx);
}

void drawIcon(int cell, uint8_t character, int colour, DoorContext& ctx) {
  if (!validCell(cell)) return;
  putGridCell(cell, GridCell{character, static_cast<uint8_t>(colour), 0}, ctx);
}

void blankCell(int cell, DoorContext& ctx) {
  if (!validCell(cell)) return;
  setColour(15, 0, ctx);
  putGridCell(cell, GridCell{' ', 15, 0}, ctx);
}

void clearRadarGrid(DoorContext& ctx) {
  clearRadar(ctx);
  // Without this, forwardScan would still find icons that are no longer on the screen. The marker
  // snapshot is left as it is, so the next drawShipMarker should take a new one.
  shipView().radar.fill(GridCell{' ', 9, 0});
}

namespace {

// Takes the class or strength from st.object, so the object must be loaded first; kinds other than
// ship and planet use block 0.
ViewedObject viewedFor(ObjectKind kind, PositionCode code, int32_t recordNo) {
  const StoreState& st = storeState();
  int block = 0;
  if (kind == ObjectKind::Ship) block = shipClassBlock(st.object.Class);
  if (kind == ObjectKind::Planet) block = planetBlock(st.object.Strength);
  return ViewedObject{true, kind, kindPictureRow(kind), code, block, recordNo, false};
}

// The block is compared as well, so a planet whose strength has moved it into another block is
// redrawn although its record is the same.
bool samePicture(const ViewedObject& a, const ViewedObject& b) {
  return a.onScreen && b.onScreen && a.kind == b.kind && a.code == b.code && a.block == b.block &&
         a.pictureRow == b.pictureRow && a.recordNo == b.recordNo;
}

}  // namespace

void showObjectPicture(ObjectKind kind, PositionCode code, DoorContext& ctx) {
  const int k = toInt(kind);
  if (k < 1 || k > 7) return;
  ShipView& v = shipView();
  // The record number is carried over from the old entry, so a caller that shows a new object must
  // set it beforehand.
  v.viewed = viewedFor(kind, code, v.viewed.recordNo);
  gotoXY(1, v.viewed.pictureRow, ctx);
  showPictureSection(pictureFileOf(kind), drawSection(code, v.viewed.block), v.viewed.pictureRow, ctx);
  v.viewed.pictureIntact = true;
}

// Works from the remembered kind, code and block, not from st.object: forwardScan has already
// loaded the next object by the time it erases the old picture.
void eraseObjectPicture(DoorContext& ctx) {
  ViewedObject& o = shipView().viewed;
  o.onScreen = false;
  o.pictureIntact = false;
  gotoXY(1, o.pictureRow, ctx);
  setColour(7, 0, ctx);
  showPictureSection(pictureFileOf(o.kind), eraseSection(o.code, o.block), o.pictureRow, ctx);
}

void announceObject(int alliance, OwnerCode owner, ObjectKind kind, DoorContext& ctx) {
  if (kind == ObjectKind::None) return;
  const StoreState& st = storeState();
  messageLine(1, ctx);
  setColour(15, 0, ctx);
  writeText(kindName(kind), ctx);
  if (toInt(kind) < 5) writeText("\x1b[33m " + trimRight(st.object.Name.str()), ctx);
  const std::string ownerText = "\x1b[35m" + ownerName(owner);
  if (ownerText.find("\x1b[31m") != std::string::npos) {
    setColour(12, 8, ctx);
  } else {
    writeText(toInt(kind) > 4 ? "\x1b[0;1;34m Deployed by " : "\x1b[36m Controlled by ", ctx);
  }
  writeText(ownerText, ctx);
  writeText("\x1b[0;1;37m on Screen. ", ctx);
  if (alliance >= 1 && alliance <= 20) {
    messageLine(2, ctx);
    writeText("Alliance :\x1b[33m" + allianceName(alliance), ctx);
    writeText(alliance == st.player.Alliance ? "\x1b[35m (Yours) " : "\x1b[0;1;31m (Not Yours) ", ctx);
  }
}

void forwardScan(DoorContext& ctx) {
  StoreState& st = storeState();
  ShipView& v = shipView();
  // probeAhead asks by screen column and row; places outside the grid answer as blank.
  const auto hit = probeAhead(st.player.Heading, st.Position, [&](int column, int row) -> uint8_t {
    const int cell = (row - console::kRadarTop) * console::kSectorWidth + (column - console::kRadarLeft) + 1;
    return validCell(cell) ? v.radar[cell].character : ' ';
  });
  // No hit, an invalid sector and an invalid cell all end as an empty MapCell. The later uses of
  // `hit` are guarded by the kind of this cell.
  const MapCell cell = hit && validSector(st.player.Sector) && validCell(hit->cell)
                           ? st.galaxy.at(st.player.Sector, hit->cell)
                           : MapCell{};
  // The kind of the object on screen decides which record every ship and holding command works on
  // (and whether the player controls it), so it follows each scan: set on a find, cleared on none.
  st.objectKind = ObjectKind::None;
  if (cell.Kind != ObjectKind::None) loadCurrentObject(cell.RecordNo, cell.Kind);
  // The picture is drawn only when it changes: the same object at the same place keeps the one the
  // caller already sees (the announcement below is written again all the same).
  const ViewedObject next = cell.Kind != ObjectKind::None && toInt(kindOfIcon(hit->icon)) >= 1 &&
                                    toInt(kindOfIcon(hit->icon)) <= 7
                                ? viewedFor(kindOfIcon(hit->icon), hit->code, cell.RecordNo)
                                : ViewedObject{};
  const bool keepPicture = v.viewed.pictureIntact && samePicture(v.viewed, next);
  // The message lines are handled even when the picture stays, since the announcement is written
  // anew.
  if (v.viewed.onScreen) {
    if (!keepPicture) eraseObjectPicture(ctx);
    messageLine(1, ctx);
    messageLine(2, ctx);
  }
  if (cell.Kind == ObjectKind::None) return;
  st.objectKind = cell.Kind;

  if (!keepPicture) {
    // Must precede showObjectPicture, which keeps this number; otherwise samePicture would compare
    // the next scan with the previous object's record.
    v.viewed.recordNo = cell.RecordNo;
    showObjectPicture(kindOfIcon(hit->icon), hit->code, ctx);
  }
  setColour(14, 0, ctx);
  gotoXY(1, console::kMessageRow1, ctx);

  const bool record = isObjectRecordKind(cell.Kind);
  if (record) {
    announceObject(st.object.Alliance, st.object.Owner, cell.Kind, ctx);
    ShipLinks& links = shipLinks();
    // Tests the attitude from before this find, as the new one is set further down. Remembering
    // the record keeps the messages from being shown again at each step in front of the same
    // object.
    if (v.attitude < -2 && links.hailingOpen && st.object.RecordNo != v.lastMessagesRecord) {
      showObjectMessages(true, ctx);
      v.lastMessagesRecord = st.object.RecordNo;
    }
  } else if (isDeviceRecordKind(cell.Kind)) {
    announceObject(st.device.Alliance, st.device.Owner, cell.Kind, ctx);
  }
  setColour(15, 0, ctx);
  // An attitude of -5 or lower holds until the player meets an object he controls: -4 is replaced
  // by the next owner's attitude, -5 is not. Only a ship redraws the indicator at once; for other
  // kinds it waits for the next updateAlert.
  if (record && (v.attitude > -5 || controlsCurrentObject())) {
    v.attitude = ownerAttitude(st.object.Owner);
    if (cell.Kind == ObjectKind::Ship) updateAlert(ctx);
  }
}

void updateAlert(DoorContext& ctx) {
  ShipView& v = shipView();
  const AlertLevel level = alertLevelOf(v.attitude);
  // Also keeps the red alert tune from playing at each step while the level stays red.
  if (level == v.lastAlert) return;
  v.lastAlert = level;
  gotoXY(console::kAlertColumn, console::kAlertRow, ctx);
  switch (level) {
    case AlertLevel::Red:
      setColour(12, 8, ctx);
      writeText("  RED ALERT   ", ctx);
      setColour(15, 0, ctx);
      playEffect("FT128L64O2CDEO3CE", ctx);
      break;
    case AlertLevel::Yellow:
      setColour(14, 8, ctx);
      writeText(" YELLOW ALERT ", ctx);
      setColour(15, 0, ctx);
      break;
    default:
      setColour(10, 2, ctx);
      writeText(" CRUISE MODE  ", ctx);
      setColour(15, 0, ctx);
      break;
  }
}

void updateShieldStatus(DoorContext& ctx) {
  ShipView& v = shipView();
  gotoXY(console::kAlertColumn, console::kShieldRow, ctx);
  // Below 10 units the shields drop for good: at 9 the flag is cleared, and a later refill alone
  // shows them as down, not up.
  if (storeState().ship.item(ItemKind::Shields) < 10) {
    writeText("\x1b[0;1;31m SHIELDS GONE ", ctx);
    v.shieldsRaised = false;
  } else if (v.shieldsRaised) {
    writeText("\x1b[33m  SHIELDS UP  ", ctx);
  } else {
    writeText("\x1b[36m SHIELDS DOWN ", ctx);
    v.shieldsRaised = false;
  }
}

void drawStars(DoorContext& ctx) {
  Starfield& f = shipView().stars;
  setColour(7, 0, ctx);
  // The count is also held to the number of slots, so a count that is too large cannot read past
  // them.
  for (int i = 0; i < f.count && i < static_cast<int>(f.slots.size()); ++i) drawStar(f.slots[i], ctx);
}

void advanceStars(DoorContext& ctx) {
  Starfield& f = shipView().stars;
  setColour(7, 0, ctx);
  for (int i = 0; i < f.count && i < static_cast<int>(f.slots.size()); ++i) {
    // Erasing must come before stepStar, which changes the place; drawStar then reseeds a star
    // that has left the field.
    eraseStar(f.slots[i], ctx);
    stepStar(f.slots[i]);
    drawStar(f.slots[i], ctx);
  }
}

}  // namespace vt
