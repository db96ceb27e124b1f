/*
 * Runs a stay aboard from boarding to leaving. The ship comes off the map and the console is
 * drawn, then a loop runs one menu at a time, and the letter a menu returns picks the next. Menus
 * ask to leave through the shared exitShip flag, which the loop has the player confirm. A hang-up
 * or lost carrier ends the loop too, and the steps after it still run.
 */
#include "shell/ship_loop.h"

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "economy/communications_menu.h"
#include "shell/save_failure.h"
#include "economy/transporter_menu.h"
#include "door/wait_hooks.h"
#include "shell/visit_hooks.h"
#include "ship/computer_menu.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "ship/weapons_menu.h"
#include "console/ship_screen.h"
#include "shell/shell_state.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {

bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

// From the loop only 'N' reaches the default: the first menu is 'N' and later letters have passed
// through nextShipMenu.
uint8_t runShipMenu(uint8_t menu, DoorContext& ctx) {
  switch (menu) {
    case 'C': return computerMenu(ctx);
    case 'W': return weaponsMenu(ctx);
    case 'T': return transporterMenu(ctx);
    case 'M': return communicationsMenu(ctx);
    default: return navigationMenu(ctx);
  }
}

}  // namespace

uint8_t nextShipMenu(uint8_t letter) {
  switch (letter) {
    case 'N':
    case 'C':
    case 'W':
    case 'T':
    case 'M': return letter;
    default: return 'N';
  }
}

void shipCommandLoop(DoorContext& ctx) {
  StoreState& store = storeState();
  ShellState& shell = shellState();
  // A request left from an earlier boarding would otherwise bring up the exit question after the
  // first menu.
  shell.exitShip = false;
  prepareConsoleForBoarding();
  bool wasCloaked = store.player.Cloaked != 0;
  readGalaxy(store.player.Galaxy, store.galaxy);
  store.Position = takeShipOffMap();
  shell.inShipLoop = true;
  setHailingOpen(false);
  drawConsole(ctx);
  drawGalaxyNameLine(ctx);
  if (wasCloaked) {
    messageLine(2, ctx);
    setColour(15, 0, ctx);
    writeText("Cloaking Device Lowered..", ctx);
  }

  uint8_t menu = 'N';
  bool leave = false;
  while (!leave) {
    checkTime(ctx);
    redrawStatusLine(ctx);
    bool chatted = false;
    if (ctx.chatRequested) {
      runChat(ctx);
      drawConsole(ctx);
      drawGalaxyNameLine(ctx);
      chatted = true;
    }
    discardInput(ctx);
    uint8_t returned = 0;
    if (visitGoesOn(ctx)) {
      returned = runShipMenu(menu, ctx);
      // No letter (an exit request, a chat): the same menu again once this pass is over.
      if (returned != 0) menu = nextShipMenu(returned);
    }
    // Kept because the answer overwrites exitShip: after a "no" to a menu that returned no letter,
    // the check at the end of the pass would otherwise see no progress and leave.
    bool exitAsked = shell.exitShip;
    if (shell.exitShip && visitGoesOn(ctx)) {
      clearCommandArea(ctx);
      gotoXY(1, 19, ctx);
      writeText("\x1b[0;1;37mDo You Want Exit Your Ship ??", ctx);
      shell.exitShip = askYesNo(ctx);
    }
    leave = shell.exitShip || !visitGoesOn(ctx);
    // A menu that comes back with no letter while nothing explains it (no exit request, no chat, no
    // hang-up) made no progress: leave rather than run it again and again.
    if (!leave && returned == 0 && !exitAsked && !chatted && !ctx.chatRequested) leave = true;
  }

  // Losing the ship sets ShipNo to 0, so a destroyed ship is not put back on the map.
  if (store.player.ShipNo > 0) {
    if (Status s = putShipOnMapChecked(); !s) reportSaveFailure(s, ctx);
  }
  resetAttitude();
  shell.inShipLoop = false;
}

}  // namespace vt
