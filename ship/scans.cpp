/*
 * Prints text reports into the command area from two sources: the galaxy map in memory and the
 * item lists of the player's ship or the current object. The map reports walk the cells, print a
 * line for each match and let a PagedListing tell them when the player has had enough. The object
 * reports rely on an earlier forward scan having loaded the object and set its kind. The holdings
 * search uses the map in memory as its read buffer, so the inventory menu saves the map before it
 * and reloads it afterwards.
 */
#include "ship/scans.h"

#include <string>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "ship/console_geometry.h"
#include "ship/item_dialogs.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {

// The scan loops test this at each step, so a listing ends soon after the call does instead of
// running on to the last cell.
bool callGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

void closeListing(const PagedListing& list, const char* none, DoorContext& ctx) {
  if (!list.printedAny()) writeText(none, ctx);
  if (!list.stopped() && callGoesOn(ctx)) pressAnyKey(10, ctx);
  messageLine(3, ctx);
}

// Works on st.object, so the caller must first make sure that the object on screen is the loaded
// one. `vessel` only permits the class text; a port or starbase passes it too and gets none.
void scanOfObject(const char* title, bool vessel, DoorContext& ctx) {
  const StoreState& st = storeState();
  clearCommandArea(ctx);
  messageLine(2, ctx);
  reportTitle(title, ctx);
  // The ship's type follows the title on its row: the listing below starts at column 1 of the next row
  // and would overwrite it there.
  if (vessel && st.objectKind == ObjectKind::Ship) {
    const int cls = st.object.Class;
    writeText("\x1b[36m  Ship Type : ", ctx);
    setColour(cls + 8, 0, ctx);
    writeText(padRight(std::string(shipClassName(cls)) + (cls >= 4 ? " Class Star Cruiser" : " Class Cruiser"), 30), ctx);
  }
  writeLine("", ctx);
  listItems(st.object.Items, ItemSet::OnBoardInventory, ctx);
  gotoXY(1, 23, ctx);
  pressAnyKey(15, ctx);
  messageLine(2, ctx);
  messageLine(3, ctx);
}

std::string kindPlural(ObjectKind kind) { return std::string(kindName(kind)) + "s"; }

}  // namespace

// A Prime Objective owner is recognised by the red colour sequence inside the text from ownerName,
// and then gets no prefix. Changing that sequence in ownerName would bring the prefix back.
// Otherwise kinds numbered 5 and up read as deployed, lower ones as controlled.
void writeOwnerWithPrefix(ObjectKind kind, OwnerCode owner, DoorContext& ctx) {
  const std::string text = "\x1b[35m" + ownerName(owner);
  if (text.find("\x1b[31m") != std::string::npos) setColour(12, 8, ctx);
  else writeText(toInt(kind) > 4 ? "\x1b[0;1;34m Deployed by " : "\x1b[36m Controlled by ", ctx);
  writeText(text, ctx);
}

void sectorScan(DoorContext& ctx) {
  const StoreState& st = storeState();
  clearCommandArea(ctx);
  messageLine(3, ctx);
  reportTitle("Sector Scan Report", ctx);
  writeLine("", ctx);
  PagedListing list(ctx);
  const int sector = st.player.Sector;
  // With an invalid sector the loop never starts, no cell is read, and the closing line reports
  // that nothing was found.
  for (int cell = 1; validSector(sector) && cell <= console::kSectorCells && callGoesOn(ctx); ++cell) {
    const MapCell& c = st.galaxy.at(sector, cell);
    // Cloaked objects are passed over without a trace here, whereas galaxyScan still lists them.
    // After a stop the remaining cells run by without output.
    if (c.RecordNo == 0 || c.Cloaked || list.stopped()) continue;
    writeText("\x1b[0;1;37m" + std::string(kindName(c.Kind)), ctx);
    writeOwnerWithPrefix(c.Kind, c.Owner, ctx);
    writeLine("\x1b[0;1;37m\x1b[33m At Location " + std::to_string(cell) + ".", ctx);
    list.lineDone();
  }
  closeListing(list, "No Entities Found in this Sector.", ctx);
}

void galaxyScan(DoorContext& ctx) {
  const StoreState& st = storeState();
  clearCommandArea(ctx);
  messageLine(3, ctx);
  reportTitle("Galaxy Scan Report", ctx);
  writeLine("", ctx);
  PagedListing list(ctx);
  for (int sector = 1; sector <= kSectors && !list.stopped() && callGoesOn(ctx); ++sector) {
    for (int cell = 1; cell <= kCellsPerSector && !list.stopped() && callGoesOn(ctx); ++cell) {
      const MapCell& c = st.galaxy.at(sector, cell);
      if (c.RecordNo == 0) continue;
      writeText("\x1b[0;1;37m#\x1b[36m" + std::to_string(c.RecordNo) + "\x1b[0;1;37m " + std::string(kindName(c.Kind)), ctx);
      setColour(7, 0, ctx);
      // A cloaked object gives away its number and kind, but its owner and sector are withheld.
      if (c.Cloaked) {
        writeLine(" Cloaked.", ctx);
      } else {
        writeOwnerWithPrefix(c.Kind, c.Owner, ctx);
        writeLine("\x1b[0;1;37m\x1b[33m in Sector " + std::to_string(sector) + ".", ctx);
      }
      list.lineDone();
    }
  }
  closeListing(list, "No Entities Found in this Galaxy.", ctx);
}

bool planetScan(DoorContext& ctx) {
  const ShipView& v = shipView();
  // Both tests are needed: the picture must still be up, and the object behind it must be a
  // planet, since the report prints the items of whatever st.object holds.
  if (!v.viewed.onScreen || storeState().objectKind != ObjectKind::Planet) {
    errorLine("Planet Not Found.", ctx);
    return false;
  }
  scanOfObject("Planet Scan Report", false, ctx);
  return true;
}

bool vesselScan(DoorContext& ctx) {
  const ObjectKind k = storeState().objectKind;
  if (!shipView().viewed.onScreen || !(k == ObjectKind::Ship || k == ObjectKind::Port || k == ObjectKind::Starbase)) {
    messageLine(1, ctx);
    writeLine("\x1b[0;1;31mVessel Not Found.", ctx);
    return false;
  }
  scanOfObject("Vessel Scan Report", true, ctx);
  return true;
}

void ownedReport(int playerNo, ObjectKind kind, DoorContext& ctx) {
  StoreState& st = storeState();
  clearCommandArea(ctx);
  messageLine(3, ctx);
  setColour(9, 0, ctx);
  writeText("<Your Owned " + kindPlural(kind) + " Report>", ctx);
  setColour(7, 0, ctx);
  writeLine(".... Scanning Universe........", ctx);
  PagedListing list(ctx);
  for (int g = 1; g <= kGalaxies && !list.stopped() && callGoesOn(ctx); ++g) {
    // Overwrites the map in memory, so unsaved changes to it must be on disk before this function
    // is called.
    readGalaxy(g, st.galaxy);
    for (int i = 0; i < kCellsPerGalaxy && !list.stopped() && callGoesOn(ctx); ++i) {
      const MapCell& c = st.galaxy.cells[i];
      // Cloaking is not tested, so the player's own cloaked holdings are listed as well.
      if (c.Kind != kind || c.RecordNo == 0 || decodeOwner(c.Owner) != playerNo) continue;
      std::string line = "\x1b[0;1;37m#" + std::to_string(c.RecordNo) + " \x1b[36m" + std::string(kindName(kind));
      if (c.Owner < -7) line += "\x1b[0;1;31m Prime Objective";
      // Cells are stored sector after sector from index 0: index kCellsPerSector - 1 still gives
      // sector 1, and index kCellsPerSector gives sector 2.
      line += "\x1b[33m in Galaxy " + std::to_string(g) + ",\x1b[35m   Sector " +
              std::to_string(i / kCellsPerSector + 1) + ".";
      writeLine(line, ctx);
      list.lineDone();
    }
  }
  // A stopped listing gets neither the end line nor the pause; a search that finds nothing gets
  // both.
  if (list.stopped() || !callGoesOn(ctx)) return;
  writeLine("\x1b[0;1;37mEnd Of List.", ctx);
  pressAnyKey(15, ctx);
}

void inventory(DoorContext& ctx) {
  StoreState& st = storeState();
  clearCommandArea(ctx);
  gotoXY(1, console::kCommandRow, ctx);
  writeLine("Display Which Inventory ?", ctx);
  menuEntry("U", "niversal  ", 7, ctx);
  writeLine("", ctx);
  menuEntry("O", "n Board   ", 7, ctx);
  writeLine("", ctx);
  writeText("\x1b[0;1;37mSelection ? (X=Exit) ", ctx);
  const uint8_t which = waitKey(keySet("OUXoux"), ctx);
  if (which == 'O') {
    clearCommandArea(ctx);
    messageLine(2, ctx);
    reportTitle("Your On-Board Inventory", ctx);
    writeLine("", ctx);
    listItems(st.ship.Items, ItemSet::OnBoardInventory, ctx);
    gotoXY(1, 23, ctx);
    pressAnyKey(15, ctx);
  } else if (which == 'U') {
    clearCommandArea(ctx);
    gotoXY(1, console::kCommandRow, ctx);
    writeLine("Display Inventory of Which ?", ctx);
    menuEntry("S", "hips       ", 7, ctx);
    menuEntry("P", "lanets     ", 7, ctx);
    writeLine("", ctx);
    menuEntry("B", "StarBases  ", 7, ctx);
    menuEntry("R", "Ports      ", 7, ctx);
    writeLine("", ctx);
    writeText("\x1b[0;1;37mSelection ? (X=Exit) ", ctx);
    const uint8_t k = waitKey(keySet("BPRSXbprsx"), ctx);
    // Stays None when the player answers X, which skips the galaxy file work below altogether.
    ObjectKind kind = ObjectKind::None;
    if (k == 'S') kind = ObjectKind::Ship;
    if (k == 'P') kind = ObjectKind::Planet;
    if (k == 'R') kind = ObjectKind::Port;
    if (k == 'B') kind = ObjectKind::Starbase;
    if (kind != ObjectKind::None) {
      // Moves other objects made in memory reach the file here; the player's galaxy is read back after.
      writeGalaxy(st.galaxy);
      ownedReport(st.player.PlayerNo, kind, ctx);
      // The search leaves the last galaxy it read in memory; without this reload the radar and
      // scans would work on that one instead of the player's.
      readGalaxy(st.player.Galaxy, st.galaxy);
    }
  }
  messageLine(2, ctx);
  messageLine(3, ctx);
}

void redAlertCancel(DoorContext& ctx) {
  ShipView& v = shipView();
  const int8_t keep = v.attitude;
  v.attitude = 0;
  // updateAlert does nothing when the level equals the last one drawn; Unknown makes it draw.
  v.lastAlert = AlertLevel::Unknown;
  updateAlert(ctx);
  v.attitude = keep;
  // The indicator no longer matches the restored attitude, so the next update must draw again
  // whatever the level is.
  v.lastAlert = AlertLevel::Unknown;
}

}  // namespace vt
