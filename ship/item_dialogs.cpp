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

ContinueAnswer askContinue(DoorContext& ctx) {
  static const KeySet kKeys = keySet("\r123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  writeText("\x1b[0;1;37m [\x1b[0;1;31mY\x1b[0;1;37m,\x1b[33mn\x1b[0;1;37m,\x1b[36mq\x1b[0;1;37m] ", ctx);
  savePromptPosition(ctx);
  if (ctx.chatRequested) runChat(ctx);
  discardInput(ctx);
  uint8_t key = waitKey(kKeys, ctx);
  if (key == 0) return {};  // the caller is gone or out of time
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  if (key == '\r' || key == 'Y') {
    writeLine("Yes", ctx);
    return {true, false};
  }
  if (key == 'N') {
    writeLine("No", ctx);
    return {};
  }
  writeLine("Quit", ctx);
  return {false, true};
}

int chooseItem(std::string_view verb, const ItemArray& counts, ItemSet allowed, bool automatic, DoorContext& ctx) {
  shipLinks().busyDialog = true;
  bool any = false;
  for (int i = 1; i <= kItemCount; ++i) any = any || (counts[i] > 0 && inItemSet(allowed, i));
  if (!any) return 0;
  if (!automatic) {
    setColour(15, 0, ctx);
    writeLine("Select Which Item to " + std::string(verb) + "..", ctx);
  }
  for (int i = 1; i <= kItemCount; ++i) {
    if (counts[i] == 0 || !inItemSet(allowed, i) || wasRecentlyTraded(i)) continue;
    if (automatic) return i;
    gotoXY(1, 21, ctx);
    setColour(15, 0, ctx);
    writeText(" ", ctx);
    clearLine(ctx);
    gotoXY(1, 21, ctx);
    writeText(std::string(verb) + " ", ctx);
    setColour(itemColour(i), 0, ctx);
    writeText(itemName(i), ctx);
    const ContinueAnswer a = askContinue(ctx);
    if (a.yes) return i;
    if (a.quit || ctx.hangUp || !linkCarrier(ctx)) return 0;
  }
  return 0;
}

void listItems(const ItemArray& counts, ItemSet set, DoorContext& ctx) {
  const int top = screenWhereY();
  int listed = 0;
  for (int i = 1; i <= kItemCount; ++i) {
    if (!inItemSet(set, i) || counts[i] == 0) continue;
    const int column = listed < 5 ? 1 : listed < 10 ? 27 : 54;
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
  count_ = 0;
  if (!a.yes) {
    stopped_ = true;
    quit_ = a.quit;
  }
}

}  // namespace vt
