/*
 * Runs the port and starbase menus through one loop, tradingLoop, which is handed the drawing
 * function, the command function and the visitor's keys of the kind of holding. Each pass settles
 * who controls the holding, draws the menu, waits for a key and runs the command; a false result
 * ends the visit. Each command function takes its own trading key first and leaves the others to
 * sharedCommand. The commands work on the store's current object, so that record has to be the
 * holding on screen before a docking function is called.
 */
#include "economy/port_menu.h"

#include <string>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "economy/holding_commands.h"
#include "economy/trade.h"
#include "ship/ship_links.h"
#include "store/alliance_file.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {

void exitEntry(DoorContext& ctx) {
  menuEntry("X", "Exit", 12, ctx);
  writeLine("", ctx);
}

// Written with the menus on or off. Saving the position must stay last, since tradingLoop returns
// the cursor there before it waits for a key.
void prompt(const char* title, DoorContext& ctx) {
  writeText(std::string("\x1b[33m<") + title + "> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  savePromptPosition(ctx);
}

// The keys both menus share; false when the key ends the menu. The loop draws the menu again after
// every key, so "?" only switches the menus.
bool sharedCommand(uint8_t key, DoorContext& ctx) {
  // Expects upper case; tradingLoop folds the letters first. A key without a case here ends the
  // visit, so a new menu entry needs both a case and a place in the key sets.
  switch (key) {
    case '?': toggleMenus(ctx); return true;
    case 'A': addHoldingToAlliance(ctx); return true;
    case 'R': removeHoldingFromAlliance(ctx); return true;
    case 'C': collectRevenue(ctx); return true;
    case 'N': renameHolding(ctx); return true;
    case 'T': changeTaxRate(ctx); return true;
    case 'D': holdingReport(ctx); return true;
    default: return false;  // 'X' and the digits
  }
}

// The docking loop of a port or starbase: control is taken again before every drawing of the menu.
char tradingLoop(void (*draw)(bool, bool, DoorContext&),
                 bool (*command)(uint8_t, DoorContext&), const char* foreignKeys,
                 bool hasAlliance, DoorContext& ctx) {
  // One set serves ports and starbases, as the managing commands are the same for both; the
  // visitors' keys differ by "S" and "B" and come in as a string.
  static const KeySet kControlKeys = keySet("?ACDNRTXacdnrtx");
  const KeySet foreign = keySet(foreignKeys);
  bool going = true;
  while (going && !ctx.hangUp && linkCarrier(ctx)) {
    // The same answer picks the menu and the key set below, so the two agree within a pass. Asking
    // again each time matters because writeHolding can leave the record in the buffer with another
    // owner, and the next menu then has to be the visitor's.
    const bool controls = controlsCurrentObject();
    commandArea(ctx);
    draw(controls, hasAlliance, ctx);
    // Down while the loop waits for a key, up again before the command runs.
    shipLinks().busyDialog = false;
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    uint8_t key = waitKey(controls ? kControlKeys : foreign, ctx);
    if (key == 0) break;
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    shipLinks().busyDialog = true;
    going = command(key, ctx);
  }
  // There is no transporter request from here, unlike planetDocking, so the result is 0 however
  // the loop ended.
  return 0;
}

}  // namespace

void portMenu(bool controls, bool hasAlliance, DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  if (ctx.menusOn) {
    if (controls) {
      menuEntry("T", "AX Rate Change      ", 7, ctx);
      if (hasAlliance) menuEntry("A", "dd to Alliance      ", 7, ctx);
      menuEntry("C", "ollect Revenue      ", 7, ctx);
      writeLine("", ctx);
      menuEntry("N", "ame Port            ", 7, ctx);
      if (hasAlliance) menuEntry("R", "emove From Alliance ", 7, ctx);
      menuEntry("D", "isplay Port Info    ", 7, ctx);
      writeLine("", ctx);
    } else {
      menuEntry("S", "ell Items         ", 7, ctx);
      writeLine("", ctx);
      menuEntry("D", "isplay Port Info ", 7, ctx);
      writeLine("", ctx);
    }
    exitEntry(ctx);
  }
  prompt("Port Command", ctx);
}

void starbaseMenu(bool controls, bool hasAlliance, DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  if (ctx.menusOn) {
    if (controls) {
      menuEntry("T", "AX Rate Change       ", 7, ctx);
      if (hasAlliance) menuEntry("A", "dd to Alliance       ", 7, ctx);
      menuEntry("C", "ollect Revenue       ", 7, ctx);
      writeLine("", ctx);
      menuEntry("N", "ame StarBase         ", 7, ctx);
      if (hasAlliance) menuEntry("R", "emove From Alliance  ", 7, ctx);
    } else {
      menuEntry("B", "uy Items             ", 7, ctx);
      writeLine("", ctx);
    }
    menuEntry("D", "isplay StarBase Info ", 7, ctx);
    writeLine("", ctx);
    exitEntry(ctx);
  }
  prompt("StarBase Command", ctx);
}

// "S" has to be caught before sharedCommand, which would take it for a key that ends the menu.
bool portCommand(uint8_t key, DoorContext& ctx) {
  if (key == 'S') {
    sellItems(ctx);
    return true;
  }
  return sharedCommand(key, ctx);
}

// "B" is caught first for the same reason as "S" in portCommand.
bool starbaseCommand(uint8_t key, DoorContext& ctx) {
  if (key == 'B') {
    buyItems(ctx);
    return true;
  }
  return sharedCommand(key, ctx);
}

void changeTaxRate(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  setColour(15, 0, ctx);
  writeText("Change Tax Rate.   ", ctx);
  writeLine("\x1b[33mCurrently " + std::to_string(st.object.item(ItemKind::TaxRate)) + "%", ctx);
  writeLine("\x1b[0;1;37m", ctx);
  writeText("What Tax Rate Do You Want For This " + holdingKindName() + " ? [1 - 40] ", ctx);
  const double rate = readAmount(40, ctx);
  writeLine("", ctx);
  // An answer of 0 or a lost caller leaves the old rate in place; nothing has been changed up to
  // this point.
  if (rate <= 0 || ctx.hangUp) return;
  writeText("\x1b[0;1;31mTax Rate Changed.", ctx);
  // The rate is stored as a whole number, halves going up: 12.5 becomes 13. The record is changed
  // first because writeHolding takes what it saves from this buffer.
  st.object.item(ItemKind::TaxRate) = static_cast<uint16_t>(roundHalfAway(rate));
  writeHolding(ctx);
  pressAnyKey(15, ctx);
}

void holdingReport(DoorContext& ctx) {
  const ObjectRecord& h = storeState().object;
  commandArea(ctx);
  setColour(13, 0, ctx);
  writeText(holdingKindName() + " Report for \x1b[36m" + padRight(trimRight(h.Name.str()), 17), ctx);
  if (h.Alliance > 0) writeLine("\x1b[0;1;37m Alliance: \x1b[36m" + allianceName(h.Alliance), ctx);
  else writeLine("", ctx);
  writeText("\x1b[0;1;37mTAX Rate          : \x1b[33m" + intText(h.item(ItemKind::TaxRate), 4) + "%", ctx);
  writeText("\x1b[0;1;37m         Revenue On Hand  : ", ctx);
  // Added in a wide type, so two full 16-bit amounts do not wrap: 60000 and 10000 show as 70000.
  // The largest sum, 131070, still fits the six columns below.
  const long long onHand = static_cast<long long>(h.item(ItemKind::Revenue)) + h.item(ItemKind::Credits);
  writeLine("\x1b[32m" + intText(onHand, 6) + " Credits", ctx);
  writeText("\x1b[0;1;37mDefense Rating    :\x1b[0;1;31m" + intText(defenseRating(h), 5) + "%", ctx);
  writeText("\x1b[0;1;37m         Shields          : ", ctx);
  writeLine("\x1b[36m" + intText(h.item(ItemKind::Shields), 6) + " Units", ctx);
  // This puts the current player into LastOneHere of the record h refers to, after the earlier
  // name has been shown.
  lastVenturerLine("\x1b[33m", ctx);
  pressAnyKey(11, ctx);
}

// The key string has to hold the trading key that portCommand handles, here "S"; waitKey is given
// no other keys for a visitor.
char portDocking(bool friendly, bool hasAlliance, DoorContext& ctx) {
  return tradingLoop(portMenu, portCommand, "123456789?DSXdsx", hasAlliance, ctx);
}

char starbaseDocking(bool friendly, bool hasAlliance, DoorContext& ctx) {
  return tradingLoop(starbaseMenu, starbaseCommand, "123456789?BDXbdx", hasAlliance, ctx);
}

}  // namespace vt
