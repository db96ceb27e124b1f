// The small dialogs every ship and holdings menu shares (with the yes/no/quit question and the item
// chooser of choose_item.h): the item listing in three columns and the report title.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_context.h"
#include "ship/choose_item.h"  // askContinue, chooseItem
#include "store/game_tables.h"

namespace vt {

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
