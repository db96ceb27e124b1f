/*
 * Runs a key loop that sends and reads messages, opens or closes hailing and still lets the ship
 * move on the keypad. communicationsMenu draws the menu once and returns the cursor to the saved
 * prompt position before each key; the help key toggles the entries and draws it again. Sending
 * takes its context from sceneOnScreen, and canCarryMessages decides whether the object in view is
 * part of it.
 */
#include "economy/communications_menu.h"

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "shell/shell_state.h"
#include "ship/navigation.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/money_moves.h"
#include "store/player_messages.h"
#include "store/store_state.h"

namespace vt {

namespace {
// Besides a lost caller, leaving the ship or a chat request ends the loop, and the menu then
// returns 'N'.
bool menuGoesOn(DoorContext& ctx) {
  return !ctx.hangUp && linkCarrier(ctx) && !shellState().exitShip && !ctx.chatRequested;
}

// Sender and own slot are filled in either way; the object fields keep their defaults when nothing
// that carries messages is in view. Kinds kept as device records take their number from st.device,
// the others from st.object, so kind and number belong to the same record.
MessageScene sceneOnScreen() {
  const StoreState& st = storeState();
  MessageScene scene;
  scene.senderNo = st.player.PlayerNo;
  scene.ownSlot = st.player.PlayerNo;
  if (canCarryMessages()) {
    scene.objectKind = toInt(st.objectKind);
    scene.objectRecordNo = isDeviceRecordKind(st.objectKind) ? st.device.RecordNo : st.object.RecordNo;
  }
  return scene;
}
}  // namespace

bool canCarryMessages() {
  const ViewedObject& viewed = shipView().viewed;
  if (!viewed.onScreen) return false;
  switch (viewed.kind) {
    case ObjectKind::Ship:
    case ObjectKind::Port:
    case ObjectKind::Starbase:
    case ObjectKind::Planet:
    case ObjectKind::Probe:
      return true;
    default:
      return false;
  }
}

void communicationsMenuDisplay(DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  if (ctx.menusOn) {
    struct Entry {
      const char* key;
      const char* label;
      int colour;
      bool endsLine;
    };
    static constexpr Entry kEntries[] = {
        {"S", "end Message        ", 7, false}, {"G", "eneral Anouncement   ", 7, false},
        {"C", "omputer            ", 11, true}, {"R", "ead Messages       ", 7, false},
        {"Q", "Close Hail Freq.     ", 7, false}, {"T", "ransporter         ", 11, true},
        {"L", "eave Message       ", 7, false}, {"O", "pen Hailing Freq.    ", 7, false},
        {"W", "eapons             ", 11, true}, {"X", "Exit               ", 12, true},
    };
    for (const Entry& e : kEntries) {
      menuEntry(e.key, e.label, e.colour, ctx);
      if (e.endsLine) writeLine("", ctx);
    }
  }
  writeText("\x1b[32m<Communications> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  savePromptPosition(ctx);
}

uint8_t communicationsMenu(DoorContext& ctx) {
  static const KeySet kKeys = keySet("12346789?ABCDEFGHIJKLNOPQRSTUVWXYZabcdefghijklnopqrstuvwxyz");
  communicationsMenuDisplay(ctx);
  bool engaged = false, obstacle = false;
  while (menuGoesOn(ctx)) {
    // Raised on every pass and lowered on each way out, so a new return path must lower it too.
    shipLinks().busyDialog = true;
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    uint8_t key = waitKey(kKeys, ctx);
    // Letters are folded to upper case, so 'c' reaches the case for 'C'.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    switch (key) {
      // No key to act on: the loop condition is tested again before the next wait.
      case 0:
        break;
      case '1': case '2': case '3': case '4': case '6': case '7': case '8': case '9':
        keypadMove(static_cast<char>(key), engaged, obstacle, ctx);
        break;
      case '?':
        toggleMenus(ctx);
        clearCommandArea(ctx);
        communicationsMenuDisplay(ctx);
        break;
      case 'C': case 'T': case 'W':
        shipLinks().busyDialog = false;
        messageLine(2, ctx);
        return key;
      case 'S':
        refreshPlayerTableNow();  // players who arrived on other nodes since this visit began
        sendMessage(false, sceneOnScreen(), ctx);
        break;
      case 'G':
        messageLine(1, ctx);
        sendAnnouncement(storeState().player.PlayerNo, ctx);
        break;
      case 'L':
        if (canCarryMessages()) sendMessage(true, sceneOnScreen(), ctx);
        else errorLine("Unable to Leave Messages Here.", ctx);
        break;
      case 'R':
        if (canCarryMessages()) showObjectMessages(false, ctx);
        else errorLine("No Messages Here.", ctx);
        break;
      case 'O':
        setHailingOpen(true);
        noticeLine(14, "Hailing Frequencies OPENED.", ctx);
        // The state changes first; an object already in view then has its messages shown at once
        // instead of at its next appearance.
        if (shipView().viewed.onScreen) showObjectMessages(true, ctx);
        break;
      case 'Q':
        setHailingOpen(false);
        noticeLine(13, "Hailing Frequencies CLOSED.", ctx);
        break;
      // 'X' and the letters without a case of their own leave the menu here.
      default:
        shipLinks().busyDialog = false;
        messageLine(2, ctx);
        return 'N';
    }
  }
  shipLinks().busyDialog = false;
  clearCommandArea(ctx);
  return 'N';
}

}  // namespace vt
