/*
 * Runs the weapons menu: weaponsMenu draws it and waits for keys, and weaponsKey acts on each one
 * and reports whether the menu is left. The letter returned names the next menu, and 0 means the
 * loop ended without a choice. The lock flag and shield state live in the shared ShipView, so they
 * must be kept in step with what is drawn on the console.
 */
#include "ship/weapons_menu.h"

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "shell/shell_state.h"
#include "ship/combat.h"
#include "ship/console_geometry.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/store_state.h"

namespace vt {

namespace {

struct Launcher {
  ItemKind stock;
  ObjectKind kind;
  const char* none;
};

const Launcher* launcherFor(uint8_t key) {
  // Static storage keeps the returned pointers valid after the call. The order must match the
  // indexes used in the switch.
  static constexpr Launcher kLaunchers[] = {
      {ItemKind::ShipSeekers, ObjectKind::Seeker, "You Don't Have Any Seekers."},
      {ItemKind::SpaceMines, ObjectKind::Mine, "You Don't Have Any Mines."},
      {ItemKind::SpyProbes, ObjectKind::Probe, "You Don't Have Any Probes."},
  };
  switch (key) {
    case 'K': return &kLaunchers[0];
    case 'M': return &kLaunchers[1];
    case 'R': return &kLaunchers[2];
    default: return nullptr;
  }
}

void launch(const Launcher& l, DoorContext& ctx) {
  // A reference into the ship's record, so the subtraction at the end changes the real stock.
  uint16_t& stock = storeState().ship.item(l.stock);
  if (stock == 0) {
    errorLine(l.none, ctx);
    return;
  }
  const bool launched = launchObject(l.kind, ctx);
  clearCommandArea(ctx);
  drawWeaponsMenu(ctx);
  // Charged only when launchObject reports success; a refused launch costs nothing. The check for
  // 0 above keeps the count from wrapping.
  if (launched) stock = static_cast<uint16_t>(stock - 1);
}

// One key; true when the menu is left (with `result` set).
bool weaponsKey(uint8_t key, uint8_t& result, DoorContext& ctx) {
  ShipView& v = shipView();
  bool engaged = false, obstacle = false;
  if (key >= '1' && key <= '9') {
    // Moving changes what lies ahead, so the lock frame comes off before the ship turns or
    // travels.
    if (v.targetLocked) clearLockFrame(ctx);
    char k = static_cast<char>(key);
    if (key == '5') engineCheck(obstacle, engaged, k, ctx);  // no heading: only the engines turn over
    else keypadMove(k, engaged, obstacle, ctx);
    return false;
  }
  // Launch keys are tried before the switch, so K, M and R never reach its default case, which
  // would leave the menu.
  if (const Launcher* l = launcherFor(key)) {
    launch(*l, ctx);
    return false;
  }
  switch (key) {
    case '?':
      toggleMenus(ctx);
      clearCommandArea(ctx);
      drawWeaponsMenu(ctx);
      return false;
    case 'F':
      firePhasors(ctx);
      return false;
    case 'L':
      // A lock needs an object on the viewscreen; without one, only the error line changes.
      if (!v.viewed.onScreen) errorLine("Target Not Found.", ctx);
      else drawLockFrame(ctx);
      return false;
    case 'P':
      firePhoton(ctx);
      return false;
    case 'S':
      v.shieldsRaised = !v.shieldsRaised;
      updateShieldStatus(ctx);
      return false;
    case 'C': case 'N': case 'T':
      result = key;
      return true;
    // Enter, X and letters without a case of their own clear the notice line and go back to
    // navigation.
    default:
      messageLine(2, ctx);
      result = 'N';
      return true;
  }
}

}  // namespace

void drawWeaponsMenu(DoorContext& ctx) {
  gotoXY(1, console::kCommandRow, ctx);
  if (ctx.menusOn) {
    struct Entry {
      const char* key;
      const char* label;
    };
    static constexpr Entry kEntries[] = {
        {"L", "ock On Target   "}, {"K", "Seeker Deploy   "}, {"N", "avigation"},
        {"F", "ire Phasors     "}, {"M", "ine Deploy      "}, {"C", "omputer"},
        {"P", "Photons Fire    "}, {"R", "Probe Deploy    "}, {"T", "ransporter"},
        {"S", "hields Toggle   "}, {"1-9", "Move Ship     "}, {"X", "Exit"},
    };
    for (int i = 0; i < 12; ++i) {
      const bool last = i % 3 == 2;
      // Entry 11 (X) is tested first because it also sits in the last column (11 % 3 is 2) and
      // would otherwise get colour 11. Labels continue the bracketed key, as in "[N]avigation".
      menuEntry(kEntries[i].key, kEntries[i].label, i == 11 ? 12 : last ? 11 : 7, ctx);
      if (last) writeLine("", ctx);
    }
  }
  writeText("\x1b[0;1;31m<Weapons> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  // Must follow the prompt text directly: weaponsMenu returns the cursor to this spot before each
  // key.
  savePromptPosition(ctx);
}

uint8_t weaponsMenu(DoorContext& ctx) {
  static const KeySet kKeys = keySet("\r123456789?ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvxyz");
  ShipView& v = shipView();
  drawWeaponsMenu(ctx);
  // A lock from an earlier visit does not carry over; the player has to lock again.
  v.targetLocked = false;
  uint8_t result = 0;
  while (linkCarrier(ctx) && !ctx.hangUp && !shellState().exitShip && !ctx.chatRequested) {
    shipLinks().busyDialog = false;
    // Commands write elsewhere on the screen, so the cursor is put back at the prompt on every
    // pass.
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    const uint8_t key = waitKey(kKeys, ctx);
    // No key came, so the loop ends with the result still 0.
    if (key == 0) break;
    if (weaponsKey(key, result, ctx)) break;
  }
  // Whichever way the loop ended, a lock still set has its frame removed before the next menu
  // takes over.
  if (v.targetLocked) clearLockFrame(ctx);
  if (!ctx.hangUp) clearCommandArea(ctx);
  return result;
}

}  // namespace vt
