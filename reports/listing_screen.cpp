/*
 * Frames a listing and supplies its data. A screen calls startListing(), checks listingGoesOn()
 * between rows, asks askMore() when its pager fills a page, and finishes with endListing(). The
 * ranking table and the count come from the shared store state, which also holds the pending
 * error.
 */
#include "reports/listing_screen.h"

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "store/alliance_file.h"
#include "store/safe_text.h"
#include "store/store_report.h"
#include "store/store_state.h"

namespace vt {

void startListing(std::string_view title, DoorContext& ctx) {
  setColour(14, 0, ctx);
  clearScreen(ctx);
  setColour(0, 7, ctx);
  writeLine(padRight(title, 79), ctx);
  setColour(14, 0, ctx);
}

bool askMore(std::string_view lineBefore, std::string_view prompt, DoorContext& ctx) {
  writeLine(lineBefore, ctx);
  writeText(prompt, ctx);
  return askYesNo(ctx);
}

bool listingGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

void endListing(std::string_view ioErrorMessage, DoorContext& ctx) {
  StoreState& store = storeState();
  // Reported before the carrier test, so the local line appears even when the caller has gone, and
  // cleared so that the next listing does not repeat it.
  if (store.pendingIoError != 0) {
    writeLocalLine(ioErrorMessage);
    store.pendingIoError = 0;
  }
  if (!listingGoesOn(ctx)) return;
  writeLine("", ctx);
  pressAnyKey(15, ctx);
}

RankingTable currentRankingTable() {
  const StoreState& store = storeState();
  return prepareRankingTable(store.players, store.player, store.playerCount,
                             [](int alliance) { return allianceTreasury(alliance); });
}

int currentPlayerCount() {
  int count = storeState().playerCount;
  // Clamped because callers use the count as the last index into the table.
  return count > kPlayerSlots ? kPlayerSlots : count;
}

std::string shownName(std::string_view name) { return printableText(trimRight(name)); }

}  // namespace vt
