// What the four listings share: the title bar, the paging prompt and the run's ranking table.
#pragma once

#include <string_view>

#include "door/door_context.h"
#include "reports/ranking_table.h"

namespace vt {

// Yellow on black, clear screen, the title in black on light grey filled to 79 columns.
void startListing(std::string_view title, DoorContext& ctx);

// Counts rows and asks whether to go on every `pageRows` rows. The caller draws the prompt; the pager
// only decides when and keeps the answer.
struct ListingPager {
  int pageRows = 18;
  int rows = 0;
  bool stopRequested = false;
  // Counts n rows; true when a page is full (the counter restarts at 0).
  bool count(int n = 1) {
    rows += n;
    if (rows < pageRows) return false;
    rows = 0;
    return true;
  }
};

// The paging question: the line before it, the prompt, then yes or no (default yes). False for no.
bool askMore(std::string_view lineBefore, std::string_view prompt, DoorContext& ctx);

// Whether the listing may go on: the caller is still there and the visit is not ending.
bool listingGoesOn(DoorContext& ctx);

// The empty line and the wait for a key that end every listing, and the local report of a file error
// left pending by the store ("I/O error... #1" and the like).
void endListing(std::string_view ioErrorMessage, DoorContext& ctx);

// The run's table: the player table with the current player, treasuries added, sorted.
RankingTable currentRankingTable();
int currentPlayerCount();

// A name a player typed, safe to show to another caller.
std::string shownName(std::string_view name);

}  // namespace vt
