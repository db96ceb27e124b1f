/*
 * Prints item counts in columns and pauses long listings, leaving the printing of a paged
 * listing's lines to its caller, who reports each through lineDone() and checks stopped() before
 * the next.
 */
#include "ship/item_dialogs.h"

#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/recently_traded.h"
#include "door/text_format.h"
#include "door/wait_hooks.h"
#include "platform/local_screen.h"
#include "ship/console_geometry.h"
#include "ship/ship_links.h"

namespace vt {

void listItems(const ItemArray& counts, ItemSet set, DoorContext& ctx) {
  const int top = screenWhereY();
  int listed = 0;
  for (int i = 1; i <= kItemCount; ++i) {
    if (!inItemSet(set, i) || counts[i] == 0) continue;
    const int column = listed < 5 ? 1 : listed < 10 ? 27 : 54;
    // The sixth listed item has listed = 5, so it starts column 27 back on the top row; skipped
    // items take no place.
    gotoXY(column, top + listed % 5, ctx);
    setColour(itemColour(i), 0, ctx);
    writeText(padRight(itemName(i), 19), ctx);
    setColour(15, 0, ctx);
    writeText(intText(counts[i], 5), ctx);
    writeLine("", ctx);
    ++listed;
  }
}

void reportTitle(std::string_view title, DoorContext& ctx) {
  writeText("\x1b[0;1;37m<\x1b[33m" + std::string(title) + "\x1b[0;1;37m>", ctx);
}

void PagedListing::lineDone() {
  printed_ = true;
  if (++count_ < 4) return;
  writeText("\x1b[0;1;37mMore ", ctx_);
  const ContinueAnswer a = askContinue(ctx_);
  clearCommandArea(ctx_);
  gotoXY(1, console::kCommandRow, ctx_);
  // Restarting the count gives the next page four lines again.
  count_ = 0;
  if (!a.yes) {
    stopped_ = true;
    quit_ = a.quit;
  }
}

}  // namespace vt
