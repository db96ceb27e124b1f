/*
 * Confirms with the player, counts down on one screen line, and at zero removes him and flags the
 * call to end. The countdown also stops on a lost carrier, a hang-up or no minutes left, and the
 * removal is reached only with the counter at zero.
 */
#include "ship/self_destruct.h"

#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/local_keyboard.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr int kTickMs = 900;

bool inTime(DoorContext& ctx) { return minutesLeft(ctx) > 0; }
}  // namespace

// Slot and ship number are used before resetPlayerRecord wipes them. The blank record is then
// copied into the table, if the slot is in range, so that purgeAndSavePlayers finds the slot
// emptied.
void removeCurrentPlayer() {
  StoreState& st = storeState();
  const int slot = st.player.PlayerNo;
  removePlayerFromUniverse(slot, st.galaxy);
  // The ship goes with its captain: its number is free for the next ship, and nothing writes it back.
  if (st.player.ShipNo > 0) freeRecordNo(ObjectKind::Ship, st.player.ShipNo);
  st.ship.RecordNo = 0;
  resetPlayerRecord(st.player);
  if (slot >= 1 && slot <= kPlayerSlots) st.players[slot] = st.player;
  purgeAndSavePlayers();
}

bool selfDestruct(DoorContext& ctx) {
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  clearLine(ctx);
  setColour(12, 8, ctx);
  writeLine("Beginning Self Destruct Sequence.... ", ctx);
  setColour(15, 0, ctx);
  writeLine("This Will Flush All your Possessions and Remove you Completely.... ", ctx);
  writeText("\x1b[33mReady to Proceed ?", ctx);
  if (!askYesNo(ctx)) return false;
  gotoXY(1, 21, ctx);
  clearLine(ctx);
  setColour(14, 0, ctx);
  // One above the first figure shown, because the loop decrements before it prints: 10 down to 0
  // is eleven ticks of 900 ms, about ten seconds.
  int counter = 11;
  while (counter > 0 && !keyWaiting(ctx) && linkCarrier(ctx) && !ctx.hangUp && inTime(ctx)) {
    --counter;
    if (counter == 3) setColour(12, 0, ctx);
    writeText("\r  " + intText(counter, 2) + " Seconds Until Self Destruct..... ", ctx);
    waitForInput(kTickMs, ctx);
  }
  if (counter > 0) {
    discardInput(ctx);
    return false;  // a key (or the end of the call) stopped it: nothing changes
  }
  clearScreen(ctx);
  writeText("You Are Dead !", ctx);
  linkFlush(ctx);
  removeCurrentPlayer();
  ctx.hangUp = true;
  return true;
}

}  // namespace vt
