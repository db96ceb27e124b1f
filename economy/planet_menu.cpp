/*
 * Runs the planet menu on the store's current object. planetDocking draws the menu, waits for one
 * key and passes it to planetCommand, whose PlanetNext result tells the loop to draw again, to
 * leave, or to hand 'T' back to its caller. The two production commands edit the record in memory
 * and then call writeHolding. Class carries the state between them: 0 is halted and open for a new
 * set-up, 1 to 3 is a running production type.
 */
#include "economy/planet_menu.h"

#include <cmath>
#include <string>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "economy/holding_commands.h"
#include "ship/ship_links.h"
#include "store/alliance_file.h"
#include "store/store_state.h"

namespace vt {

// The prompt is written with the menus off too, and its position is saved last, because
// planetDocking puts the cursor at savedX and savedY before it waits for a key.
void planetMenu(bool controls, bool hasAlliance, DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  if (ctx.menusOn) {
    if (controls) {
      menuEntry("S", "etup Production     ", 7, ctx);
      menuEntry("H", "alt Production      ", 7, ctx);
      menuEntry("T", "ransporter", 11, ctx);
      writeLine("", ctx);
      menuEntry("N", "ame Planet          ", 7, ctx);
      menuEntry("C", "ollect Revenue      ", 7, ctx);
      menuEntry("D", "isplay Planet Info  ", 7, ctx);
      writeLine("", ctx);
      if (hasAlliance) {
        menuEntry("A", "dd to Alliance      ", 7, ctx);
        menuEntry("R", "emove From Alliance ", 7, ctx);
      }
    } else {
      menuEntry("D", "isplay Planet Info ", 7, ctx);
      writeLine("", ctx);
    }
    menuEntry("X", "Exit ", 12, ctx);
    writeLine("", ctx);
  }
  writeText("\x1b[33m<Planet Command> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  savePromptPosition(ctx);
}

void haltProduction(DoorContext& ctx) {
  ObjectRecord& p = storeState().object;
  commandArea(ctx);
  writeLine("Production Has Been Halted.", ctx);
  p.Class = 0;
  // planetRevenue pays Strength + 10 when Class is 0, so a planet cleared here brings in 10
  // credits per yield until its Strength changes or production is set up again.
  if (p.Owner > -7) p.Strength = 0;  // a Prime Objective keeps its strength
  writeHolding(ctx);
  pressAnyKey(14, ctx);
}

bool setUpProduction(DoorContext& ctx) {
  ObjectRecord& p = storeState().object;
  commandArea(ctx);
  // A running type is not replaced: the player has to halt it first. Returning true keeps the
  // planet menu open.
  if (p.Class > 0) {
    writeLine("Production is Already Set up.", ctx);
    pressAnyKey(14, ctx);
    return true;
  }
  writeLine("Set Up Production.", ctx);
  menuEntry("M", "ilitary\r\n", 7, ctx);
  menuEntry("C", "ommercial\r\n", 7, ctx);
  menuEntry("I", "ndustrial\r\n", 7, ctx);
  writeText("\x1b[0;1;37mSelection ? (X=Exit) ", ctx);
  static const KeySet kKeys = keySet("123456789CIMXcimx");
  uint8_t key = waitKey(kKeys, ctx);
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  // "X" and the digits give 0 and leave before the record is touched; 'm' has been folded to 'M'
  // above and gives 1.
  const int type = key == 'M' ? 1 : key == 'C' ? 2 : key == 'I' ? 3 : 0;
  if (type == 0) return false;
  p.Class = static_cast<uint8_t>(type);
  // Growth starts from the bottom: a Strength of 0 or 500 becomes 1, while 60000 and above is
  // kept.
  if (p.Strength < 60000) p.Strength = 1;
  writeHolding(ctx);
  commandArea(ctx);
  writeLine(std::string(productionTypeName(type)) + " Production begins.", ctx);
  pressAnyKey(14, ctx);
  return true;
}

void planetReport(DoorContext& ctx) {
  const ObjectRecord& p = storeState().object;
  commandArea(ctx);
  writeText("\x1b[36mPlanet Report for \x1b[33m" + padRight(trimRight(p.Name.str()), 17), ctx);
  if (p.Alliance > 0) writeLine("\x1b[0;1;37m Alliance: \x1b[36m" + allianceName(p.Alliance), ctx);
  else writeLine("", ctx);
  writeText("\x1b[0;1;37mType of Production : ", ctx);
  writeText("\x1b[33m" + padRight(productionTypeName(p.Class <= 3 ? p.Class : 0), 15), ctx);
  writeText("\x1b[0;1;37mProduction Rate    : ", ctx);
  writeLine("\x1b[32m" + std::to_string(productionRate(p)) + "%", ctx);
  writeText("\x1b[0;1;37mDefense Rating     :", ctx);
  writeText("\x1b[0;1;31m" + padRight(intText(defenseRating(p), 5) + "%", 15), ctx);
  writeText("\x1b[0;1;37m Population         : ", ctx);
  // The sum is cut to 16 bits before the factor is applied: 7 people show as 78 (77.7 rounded),
  // and 70000 would count as 4464.
  const uint16_t people = static_cast<uint16_t>(p.item(ItemKind::CrewMembers) + p.item(ItemKind::StormTroopers) +
                                                p.item(ItemKind::Guards) + p.item(ItemKind::Assassins));
  writeLine("\x1b[33m" + formatThousands(std::round(people * 11.1)), ctx);
  // Although p is const here, this call changes LastOneHere in the same record; the report does
  // not write it to disk.
  lastVenturerLine("", ctx);
  pressAnyKey(11, ctx);
}

// Expects an upper-case key that planetDocking has already held against the keys this player may
// press; the switch does not ask about control again.
PlanetNext planetCommand(uint8_t key, bool controls, bool hasAlliance, DoorContext& ctx) {
  switch (key) {
    case '?': toggleMenus(ctx); return PlanetNext::Stay;  // the loop draws the menu again
    case 'T': return PlanetNext::Transporter;
    case 'C': collectRevenue(ctx); return PlanetNext::Stay;
    case 'A': addHoldingToAlliance(ctx); return PlanetNext::Stay;
    case 'R': removeHoldingFromAlliance(ctx); return PlanetNext::Stay;
    case 'N': renameHolding(ctx); return PlanetNext::Stay;
    case 'H': haltProduction(ctx); return PlanetNext::Stay;
    case 'S': return setUpProduction(ctx) ? PlanetNext::Stay : PlanetNext::Exit;
    case 'D': planetReport(ctx); return PlanetNext::Stay;
    default: return PlanetNext::Exit;  // Enter, the digits and "X"
  }
}

char planetDocking(bool friendly, bool hasAlliance, DoorContext& ctx) {
  static const KeySet kOwnerKeys = keySet("\r123456789?ACDHNRSTXacdhnrstx");
  static const KeySet kVisitorKeys = keySet("\r123456789?DTXdtx");
  for (;;) {
    if (ctx.hangUp || !linkCarrier(ctx)) return 0;
    commandArea(ctx);
    planetMenu(friendly, hasAlliance, ctx);
    // The flag is down while the loop waits for a key and goes up again before the command runs.
    shipLinks().busyDialog = false;
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    uint8_t key = waitKey(friendly ? kOwnerKeys : kVisitorKeys, ctx);
    if (key == 0) return 0;
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    shipLinks().busyDialog = true;
    switch (planetCommand(key, friendly, hasAlliance, ctx)) {
      case PlanetNext::Stay: break;
      case PlanetNext::Exit: return 0;
      case PlanetNext::Transporter: return 'T';
    }
  }
}

}  // namespace vt
