/*
 * Runs the computer menu as a loop of prompt, key and command. Each command tells the loop whether
 * to draw the menu again, leave the screen as it is, or leave. The result stays 0 until a key
 * chooses another menu, and that key is handed to the caller, which does the switching.
 */
#include "ship/computer_menu.h"

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "economy/alliances_menu.h"
#include "shell/shell_state.h"
#include "ship/combat.h"
#include "ship/console_geometry.h"
#include "ship/navigation.h"
#include "ship/scans.h"
#include "ship/self_destruct.h"
#include "ship/ship_links.h"

namespace vt {

namespace {

// What a key asks the loop to do afterwards.
enum class After { Redraw, Keep, Leave };

After computerKey(uint8_t key, uint8_t& result, DoorContext& ctx) {
  bool engaged = false, obstacle = false;
  switch (key) {
    case '1': case '2': case '3': case '4': case '6': case '7': case '8': case '9':
      keypadMove(static_cast<char>(key), engaged, obstacle, ctx);
      return After::Keep;
    case '5': {
      char k = '5';
      engineCheck(obstacle, engaged, k, ctx);
      return After::Keep;
    }
    case '?':
      toggleMenus(ctx);
      return After::Redraw;
    case 'A':
      clearCommandArea(ctx);
      alliancesMenu(ctx);
      return After::Redraw;
    case 'D':
      // Leaving with the result still 0 tells the caller that no other menu was chosen.
      return selfDestruct(ctx) ? After::Leave : After::Redraw;
    case 'F':
      firePhasors(ctx);
      return After::Keep;
    case 'G':
      galaxyScan(ctx);
      return After::Redraw;
    case 'S':
      sectorScan(ctx);
      return After::Redraw;
    case 'P':
      // A planet or vessel scan that returns false costs no redraw; the cursor just goes back to
      // the prompt.
      return planetScan(ctx) ? After::Redraw : After::Keep;
    case 'V':
      return vesselScan(ctx) ? After::Redraw : After::Keep;
    case 'I':
      inventory(ctx);
      return After::Redraw;
    case 'R':
      redAlertCancel(ctx);
      return After::Redraw;
    case 'M': case 'T': case 'W':
      result = key;
      return After::Leave;
    default:
      // Accepted keys without a command of their own, N and X among them, lead to navigation.
      result = 'N';
      return After::Leave;
  }
}

}  // namespace

void drawComputerMenu(DoorContext& ctx) {
  gotoXY(1, console::kCommandRow, ctx);
  if (ctx.menusOn) {
    struct Entry {
      const char* key;
      const char* label;
    };
    // Labels are padded so that key and label fill 17 columns: one letter and 16 characters, or
    // "1-9" and 14. The last of each four needs no padding, as the line ends there.
    static constexpr Entry kEntries[] = {
        {"S", "ector Scan      "}, {"D", "Self Destruct   "}, {"I", "nventory        "}, {"N", "avigation"},
        {"G", "alaxy Scan      "}, {"?", "Menus OFF       "}, {"M", "Communications  "}, {"W", "eapons"},
        {"P", "lanet Scan      "}, {"R", "ed Alert Cancel "}, {"A", "lliances        "}, {"T", "ransporter"},
        {"V", "essel Scan      "}, {"F", "ire Phasors     "}, {"1-9", "Move Ship     "}, {"X", "Exit"},
    };
    for (int i = 0; i < 16; ++i) {
      const bool last = i % 4 == 3;
      menuEntry(kEntries[i].key, kEntries[i].label, i == 15 ? 12 : last ? 11 : 7, ctx);
      if (last) writeLine("", ctx);
    }
  }
  writeText("\x1b[33m<Computer> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  // computerMenu returns the cursor to this position before every key, so it must be saved after
  // the last prompt text.
  savePromptPosition(ctx);
}

uint8_t computerMenu(DoorContext& ctx) {
  static const KeySet kKeys = keySet("123456789?ABDEFGHIJKLMNOPQRSTUVWXYZabdefghijklmnopqrstuvwxyz");
  drawComputerMenu(ctx);
  uint8_t result = 0;
  // A chat request also ends the loop, with 0.
  while (result == 0 && linkCarrier(ctx) && !ctx.hangUp && !shellState().exitShip && !ctx.chatRequested) {
    // Lowered on every pass, because a command's dialog, such as chooseItem, raises the flag and
    // may leave it up.
    shipLinks().busyDialog = false;
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    const uint8_t key = waitKey(kKeys, ctx);
    if (key == 0) break;
    const After after = computerKey(key, result, ctx);
    // Needed besides the loop's own test, since self destruct leaves without setting a result.
    if (after == After::Leave) break;
    if (after == After::Redraw && !ctx.hangUp) {
      clearCommandArea(ctx);
      drawComputerMenu(ctx);
    }
  }
  return result;
}

}  // namespace vt
