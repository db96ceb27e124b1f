/*
 * Runs the ship's navigation menu: each pass takes one key, from the player or from the
 * auto-pilot, and carries it out on the shared store state. Moves pass through engineCheck(),
 * which may refuse them, then change cell or sector, and redraw radar, marker and forward view.
 * The obstacle and engaged flags live in the menu's AutoPilot and are passed by reference, so a
 * failed engine or a blocked cell ends a cruise. When a sector change crosses into another galaxy,
 * its map must be loaded before free cells are looked up.
 */
#include "ship/navigation.h"

#include <cmath>
#include <string>

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "door/wait_hooks.h"
#include "economy/planet_menu.h"
#include "economy/port_menu.h"
#include "platform/env.h"
#include "ship/combat.h"
#include "ship/console_geometry.h"
#include "ship/geography.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "console/menu_entry.h"
#include "shell/shell_state.h"
#include "console/ship_screen.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "platform/pause.h"

namespace vt {


namespace {

constexpr int kFuel = 5, kLifeSupports = 6, kWarpEngines = 16, kHyperDrives = 19;

// Returns a reference into the live ship record, so assigning through it changes the ship
// directly.
uint16_t& item(int i) { return storeState().ship.Items[i]; }

bool occupiedHere(int cell) {
  const StoreState& st = storeState();
  // The sector is checked first so that the map is never queried with an invalid one; such a
  // sector counts as empty.
  return validSector(st.player.Sector) && isCellOccupied(st.player.Sector, cell, st.galaxy);
}

// An invalid start cell is replaced by cell 1 before the search.
int freeFrom(int cell) { return findFreePosition(validCell(cell) ? cell : 1); }

// Places the ship in its (new) sector by the plan's rule.
void placeShip(const MovePlan& plan, bool& obstacle) {
  StoreState& st = storeState();
  const MoveResult r = resolveMove(plan, st.Position, occupiedHere, freeFrom);
  st.Position = static_cast<uint16_t>(r.cell);
  // A sliding move tests nothing, so the flag keeps the value of the move before it.
  if (r.obstacleTested) obstacle = r.obstacle;
}

// After a jump: a fresh radar, the ship at the first free cell from its cell number, the view.
void arriveInSector(DoorContext& ctx) {
  StoreState& st = storeState();
  clearRadarGrid(ctx);
  // The cell is settled before anything is drawn, because the old cell number may be taken in the
  // new sector.
  st.Position = static_cast<uint16_t>(freeFrom(st.Position));
  drawSectorObjects(ctx);
  drawShipMarker(true, ctx);
  forwardScan(ctx);
}

double askNumber(std::string_view prompt, double maximum, DoorContext& ctx) {
  writeText(prompt, ctx);
  return readAmount(maximum, ctx);
}

// A rounded answer in 1..maximum, or 0 for a cancel.
int wholeAnswer(double value, int maximum) {
  // Rounding comes before the range test: 0.5 is accepted as 1, 0.4 cancels, and 100.5 becomes 101
  // and cancels as well.
  const long long n = roundHalfAway(value);
  return n >= 1 && n <= maximum ? static_cast<int>(n) : 0;
}

void noThingToCommand(const char* kind, DoorContext& ctx) {
  errorLine(std::string("There is NO ") + kind + " to command.", ctx);
}

char dock(ObjectKind kind, bool friendly, DoorContext& ctx) {
  ShipLinks& links = shipLinks();
  // The flag stays set after docking until navigationMenu() clears it at the start of its next
  // pass.
  links.busyDialog = true;
  clearCommandArea(ctx);
  const bool hasAlliance = storeState().player.Alliance != 0;
  char next = 0;
  switch (kind) {
    case ObjectKind::Planet: next = planetDocking(friendly, hasAlliance, ctx); break;
    case ObjectKind::Port: next = portDocking(friendly, hasAlliance, ctx); break;
    default: next = starbaseDocking(friendly, hasAlliance, ctx); break;
  }
  clearCommandArea(ctx);
  drawNavigationMenu(ctx);
  // Only a planet's 'T' is passed on to end the navigation menu; any other outcome returns 0 and
  // keeps it running.
  return next == 'T' && kind == ObjectKind::Planet ? 'T' : 0;
}

}  // namespace

void drawNavigationMenu(DoorContext& ctx) {
  gotoXY(1, console::kCommandRow, ctx);
  if (ctx.menusOn) {
    struct Entry {
      const char* key;
      const char* label;
      int colour;
      bool endsLine;
    };
    static constexpr Entry kEntries[] = {
        {"1-9", "Move Ship  ", 7, false},   {"S", "ector+Warp   ", 7, false}, {"D", "Sector-Warp  ", 7, false},
        {"C", "omputer      ", 11, true},   {"H", "yper Warp    ", 7, false}, {"R", "Conquer      ", 7, false},
        {"A", "uto-Pilot    ", 7, false},   {"W", "Weapons      ", 11, true}, {"B", "StarBase Cmd ", 7, false},
        {"P", "lanet Cmd    ", 7, false},   {"O", "Port Cmd     ", 7, false}, {"T", "ransporter   ", 11, true},
        {"U", "se Item      ", 7, false},   {"F", "ire Phasors  ", 7, false}, {"M", "essages      ", 7, false},
        {"X", "Exit Ship    ", 12, true},
    };
    for (const Entry& e : kEntries) {
      menuEntry(e.key, e.label, e.colour, ctx);
      if (e.endsLine) writeLine("", ctx);
    }
  }
  writeText("\x1b[0;1;37m[MAIN]<Navigation> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  // The menu loop returns the cursor to this position before each key, so it must be saved after
  // the whole prompt is written.
  savePromptPosition(ctx);
}

// Charges one attempt to move. A key set to 0 tells the caller to give up the move; otherwise it
// is left as it was.
void engineCheck(bool& obstacle, bool& engaged, char& key, DoorContext& ctx) {
  uint16_t& fuel = item(kFuel);
  uint16_t& warp = item(kWarpEngines);
  uint16_t& life = item(kLifeSupports);
  if (warp < 30) {
    // Raising the obstacle flag makes autoPilotStep() shut down on its next pass, whereas the fuel
    // branch clears engaged directly.
    obstacle = true;
    noticeLine(12, "Warp Engine Failure...", ctx);
    key = 0;
    discardInput(ctx);
  } else if (fuel == 0) {
    engaged = false;
    noticeLine(12, "OUT of FUEL...", ctx);
    key = 0;
  } else {
    const uint32_t engineClass = static_cast<uint32_t>(strengthClass(warp));
    // A higher engine class widens the draw and so makes burning fuel rarer: class 3 draws from 8
    // against the limit of 4. Engine wear is drawn only when fuel was burned.
    if (env().random(engineClass + 5) < 4) {
      fuel = addBounded(fuel, -1);
      if (env().random(10) == 0) {
        warp = addBounded(warp, -1);
        refreshStatusField(kWarpEngines, ctx);
      }
      refreshStatusField(kFuel, ctx);
    }
  }
  // Life support drops at fuel levels such as 51, 26 and 1. The level is tested, not a change in
  // it, so every check made while fuel rests there costs another unit.
  if (fuel % 25 == 1 && life > 0) {
    life = addBounded(life, -1);
    refreshStatusField(kLifeSupports, ctx);
  }
}

void applySectorWrap(DoorContext& ctx) {
  StoreState& st = storeState();
  const GalaxySector now = sectorWrap({st.player.Galaxy, st.player.Sector});
  const bool newGalaxy = now.galaxy != st.player.Galaxy;
  st.player.Galaxy = now.galaxy;
  st.player.Sector = static_cast<int8_t>(now.sector);
  // The map is read again only when the galaxy number changed, since occupancy tests use the
  // loaded one.
  if (newGalaxy) {
    drawGalaxyNameLine(ctx);
    readGalaxy(now.galaxy, st.galaxy);
  }
}

void keypadMove(char digit, bool& engaged, bool& obstacle, DoorContext& ctx) {
  char key = digit;
  // The engine check precedes the heading test, so merely turning the ship can burn fuel too.
  engineCheck(obstacle, engaged, key, ctx);
  if (key == 0) return;
  StoreState& st = storeState();
  if (!validCell(st.Position)) drawShipMarker(true, ctx);  // a damaged position gets a place first
  // A digit that differs from the current heading only turns the ship; pressing it again moves it.
  if (digit != st.player.Heading) {
    st.player.Heading = digit;
    drawShipMarker(false, ctx);
    forwardScan(ctx);
    return;
  }
  MovePlan plan;
  if (!planMove(digit, st.Position, &plan)) return;
  // The old cell is restored while Position still points to it.
  restoreShipCell(ctx);
  if (plan.sectorChange == 0) {
    placeShip(plan, obstacle);
    showPosition(ctx);
  } else {
    advanceStars(ctx);
    // The sum may leave 1..50 for a moment, as 45 + 10 = 55, which the wrap turns into sector 5 of
    // the next galaxy before the ship is placed.
    st.player.Sector = static_cast<int8_t>(st.player.Sector + plan.sectorChange);
    applySectorWrap(ctx);
    clearRadarGrid(ctx);
    placeShip(plan, obstacle);
    drawSectorObjects(ctx);
    showLocation(ctx);
  }
  if (!obstacle) forwardScan(ctx);
  // The marker is drawn even if the ship stayed put, because its cell was restored before the
  // move.
  drawShipMarker(true, ctx);
}

void sectorWarp(char key, bool& engaged, bool& obstacle, DoorContext& ctx) {
  if (item(kWarpEngines) < 900) {
    noticeLine(12, "Warp Engines Not Capable.", ctx);
    discardInput(ctx);
    return;
  }
  // engineCheck() gets a copy to clear, leaving the parameter intact.
  char k = key;
  engineCheck(obstacle, engaged, k, ctx);
  if (k == 0) return;
  StoreState& st = storeState();
  st.player.Sector = static_cast<int8_t>(st.player.Sector + (key == 'S' ? 1 : -1));
  applySectorWrap(ctx);
  advanceStars(ctx);
  // The cell number carries over from the old sector and shifts only if it is occupied.
  arriveInSector(ctx);
  showLocation(ctx);
}

void hyperspace(DoorContext& ctx) {
  uint16_t& drives = item(kHyperDrives);
  // Without a drive the request ends silently, and the menu redraws its prompt.
  if (drives == 0) return;
  clearCommandArea(ctx);
  gotoXY(1, console::kCommandRow, ctx);
  writeText("\x1b[32m<HyperSpace Request>", ctx);
  const int galaxy = wholeAnswer(askNumber("\x1b[0;1;37mWhich Galaxy ? [1-100] ", 100, ctx), console::kGalaxies);
  if (galaxy == 0) return;
  writeLine("", ctx);
  const int sector = wholeAnswer(askNumber("Which Sector ? [1-50] ", 50, ctx), console::kSectorsPerGalaxy);
  if (sector == 0) return;
  StoreState& st = storeState();
  // Both answers are already within range, so no wrap is needed, but the new galaxy's map has to
  // be read before arriveInSector() looks for a free cell.
  st.player.Galaxy = galaxy;
  st.player.Sector = static_cast<int8_t>(sector);
  drawGalaxyNameLine(ctx);
  readGalaxy(galaxy, st.galaxy);
  showLocation(ctx);
  arriveInSector(ctx);
  showPosition(ctx);
  // The drive is spent last, so cancelling at either question costs nothing.
  drives = addBounded(drives, -1);
  refreshStatusField(kHyperDrives, ctx);
}

void autoPilotRequest(AutoPilot& pilot, DoorContext& ctx) {
  clearCommandArea(ctx);
  gotoXY(1, console::kCommandRow, ctx);
  writeLine("\x1b[32m<Auto-Pilot Request>", ctx);
  const int galaxy = wholeAnswer(askNumber("\x1b[0;1;37mWhich Galaxy ? [1-100] ", 100, ctx), console::kGalaxies);
  int sector = 0;
  if (galaxy > 0) {
    writeLine("", ctx);
    sector = wholeAnswer(askNumber("Which Sector ? [1-50] ", 50, ctx), console::kSectorsPerGalaxy);
  }
  // A cancel leaves the pilot untouched and restores the menu that the request had cleared.
  if (galaxy == 0 || sector == 0) {
    clearCommandArea(ctx);
    drawNavigationMenu(ctx);
    return;
  }
  messageLine(2, ctx);
  messageLine(3, ctx);
  clearCommandArea(ctx);
  gotoXY(1, console::kCommandRow, ctx);
  writeLine("\x1b[0;1;31m<Auto-Pilot Cruise In Progress>", ctx);
  writeLine("\x1b[0;1;37mDestination :", ctx);
  writeLine("\x1b[33mGalaxy " + std::to_string(galaxy), ctx);
  writeText("\x1b[35mSector " + std::to_string(sector), ctx);
  pilot.destGalaxy = galaxy;
  pilot.destSector = sector;
  pilot.engaged = true;
  // A flag left over from an earlier bump would shut the cruise down on its first step.
  pilot.obstacle = false;
}

char autoPilotStep(AutoPilot& pilot, DoorContext& ctx) {
  StoreState& st = storeState();
  backgroundPoll(ctx);
  // A waiting key, an empty tank or a raised obstacle flag ends the cruise before any steering is
  // done.
  if (keyWaiting(ctx) || item(kFuel) == 0 || pilot.obstacle) {
    pilot.engaged = false;
    clearCommandArea(ctx);
    noticeLine(12, "<Auto-Pilot ShutDown>", ctx);
    if (pilot.obstacle) {
      writeText("\x1b[33m Obstacle Alert  !!!", ctx);
      discardInput(ctx);
    }
    drawNavigationMenu(ctx);
  } else {
    const Steering s = steer(st.player.Galaxy, st.player.Sector, pilot.destGalaxy, pilot.destSector, st.player.Heading);
    // Storing the heading first makes keypadMove() see an unchanged direction, so it moves the
    // ship instead of spending the step on a turn.
    st.player.Heading = s.heading;
    if (s.arrived) {
      pilot.engaged = false;
      clearCommandArea(ctx);
      noticeLine(12, "<Auto-Pilot ShutDown>", ctx);
      messageLine(3, ctx);
      writeLine("<Destination Reached>", ctx);
      clearCommandArea(ctx);
      drawNavigationMenu(ctx);
    }
  }
  if (ctx.isLocal) pauseMs(10);
  // The heading is returned from each branch, shutdown and arrival included, and the menu treats
  // it like a pressed digit.
  return st.player.Heading;
}

// Returns the key of the menu to open next, or 0 when the loop ended through hang-up, lost
// carrier, leaving the ship or a chat request.
uint8_t navigationMenu(DoorContext& ctx) {
  static const KeySet kKeys = keySet("\r12346789?ABCDEFHMOPRSTUWXabcdefhmoprstuwx");
  ShipLinks& links = shipLinks();
  ShipView& view = shipView();
  drawNavigationMenu(ctx);
  // The pilot lives only as long as this call, so leaving the menu drops a cruise in progress.
  AutoPilot pilot;
  uint8_t result = 0;
  while (result == 0 && linkCarrier(ctx) && !ctx.hangUp && !shellState().exitShip && !ctx.chatRequested) {
    const bool controls = controlsCurrentObject();
    links.busyDialog = false;
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    uint8_t key = pilot.engaged ? static_cast<uint8_t>(autoPilotStep(pilot, ctx)) : waitKey(kKeys, ctx);
    // Folding to upper case lets one case label serve both forms of a letter.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    const bool onScreen = view.viewed.onScreen;
    switch (key) {
      case 0:
      case '\r':
        messageLine(2, ctx);
        messageLine(3, ctx);
        break;
      case '1': case '2': case '3': case '4': case '6': case '7': case '8': case '9':
        keypadMove(static_cast<char>(key), pilot.engaged, pilot.obstacle, ctx);
        break;
      case '?':
        toggleMenus(ctx);
        clearCommandArea(ctx);
        drawNavigationMenu(ctx);
        break;
      case 'A':
        autoPilotRequest(pilot, ctx);
        break;
      case 'B':
        if (onScreen && view.viewed.kind == ObjectKind::Starbase) dock(ObjectKind::Starbase, controls, ctx);
        else noThingToCommand("Starbase", ctx);
        break;
      case 'O':
        if (onScreen && view.viewed.kind == ObjectKind::Port) dock(ObjectKind::Port, controls, ctx);
        else noThingToCommand("Port", ctx);
        break;
      case 'P':
        // A 'T' from planet docking becomes the result and ends the loop just as the 'T' key does.
        if (onScreen && view.viewed.kind == ObjectKind::Planet) result = static_cast<uint8_t>(dock(ObjectKind::Planet, controls, ctx));
        else noThingToCommand("Planet", ctx);
        break;
      case 'C': case 'M': case 'T': case 'W':
        clearCommandArea(ctx);
        result = key;
        break;
      case 'D': case 'S':
        sectorWarp(static_cast<char>(key), pilot.engaged, pilot.obstacle, ctx);
        break;
      case 'F':
        firePhasors(ctx);
        break;
      case 'H':
        hyperspace(ctx);
        clearCommandArea(ctx);
        drawNavigationMenu(ctx);
        break;
      case 'R':
        conquerObject(ctx);
        // conquerObject() returns from several places without restoring the menu, so it is redrawn
        // here for all of them.
        clearCommandArea(ctx);
        drawNavigationMenu(ctx);
        break;
      case 'U':
        useItem(ctx);
        break;
      case 'X':
        // The loop condition sees this flag and ends with result still 0.
        shellState().exitShip = true;
        break;
      default:
        break;  // 'E' does nothing
    }
  }
  return result;
}

}  // namespace vt
