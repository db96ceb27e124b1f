// The small dialogs every ship and holdings menu shares: the yes/no/quit question of a paged listing,
// the item chooser, the item listing in three columns and the report title.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_context.h"
#include "store/game_tables.h"

namespace vt {

struct ContinueAnswer {
  bool yes = false;
  bool quit = false;
};
// " [Y,n,q] ": Enter or Y is yes, N no, any other letter or digit quit. No when the caller is gone.
ContinueAnswer askContinue(DoorContext& ctx);

// Offers, in item order, each allowed item with a count above 0 that was not traded in this minute;
// returns the first one accepted, or 0 (a "q", or nothing left to offer). Automatic: the first such
// item without asking.
int chooseItem(std::string_view verb, const ItemArray& counts, ItemSet allowed, bool automatic, DoorContext& ctx);

// From the cursor's row: each item of the set with a count above 0, five to a column (columns 1, 27
// and 54), name padded to 19 in its colour, count right-aligned in 5.
void listItems(const ItemArray& counts, ItemSet set, DoorContext& ctx);

// "<Title>" in white and yellow, no line break.
void reportTitle(std::string_view title, DoorContext& ctx);

// Counts the lines of a listing and pauses with "More " after every fourth; once the caller answers
// anything but yes, the listing is stopped and prints nothing more.
class PagedListing {
 public:
  explicit PagedListing(DoorContext& ctx) : ctx_(ctx) {}
  bool stopped() const { return stopped_; }
  bool printedAny() const { return printed_; }
  // Call after each printed line.
  void lineDone();
  // The caller answered "q" (not only "n") at the last pause.
  bool quit() const { return quit_; }

 private:
  DoorContext& ctx_;
  int count_ = 0;
  bool stopped_ = false;
  bool printed_ = false;
  bool quit_ = false;
};

}  // namespace vt
