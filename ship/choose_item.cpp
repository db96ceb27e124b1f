/*
 * Puts a yes/no/quit question behind the text just written, and uses it to walk the item numbers
 * upwards until one is accepted, the player quits or the list runs out.
 */
#include "ship/choose_item.h"

#include <string>

#include "console/colour_text.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/recently_traded.h"
#include "door/wait_hooks.h"
#include "ship/ship_links.h"

namespace vt {

ContinueAnswer askContinue(DoorContext& ctx) {
  writeText("\x1b[0;1;37m [\x1b[0;1;31mY\x1b[0;1;37m,\x1b[33mn\x1b[0;1;37m,\x1b[36mq\x1b[0;1;37m] ", ctx);
  savePromptPosition(ctx);
  if (ctx.chatRequested) runChat(ctx);
  discardInput(ctx);
  static const KeySet kKeys = keySet("\r123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  uint8_t key = waitKey(kKeys, ctx);
  // Neither flag is set here, which reads as No, so a caller that loops must test hangUp and the
  // carrier itself, as chooseItem does.
  if (key == 0 || ctx.hangUp) return {};
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  if (key == '\r' || key == 'Y') {
    writeLine("Yes", ctx);
    return {true, false};
  }
  if (key == 'N') {
    writeLine("No", ctx);
    return {false, false};
  }
  writeLine("Quit", ctx);
  return {false, true};
}

int chooseItem(std::string_view verb, const ItemArray& items, ItemSet allowed, bool automatic, DoorContext& ctx) {
  shipLinks().busyDialog = true;
  if (!hasAnyItemOf(items, allowed)) return 0;
  if (!automatic) writeLine(colourCode(15) + "Select Which Item to " + std::string(verb) + "..", ctx);
  for (int i = 1; i <= kItemCount; ++i) {
    // With items 3 and 7 in stock and allowed, and 3 traded recently, the automatic choice is 7.
    if (items[i] == 0 || !inItemSet(allowed, i) || wasRecentlyTraded(i)) continue;
    if (automatic) return i;
    messageLine(6, ctx);
    writeText(colourCode(15) + std::string(verb) + " " + colourCode(itemColour(i)) + std::string(itemName(i)), ctx);
    const ContinueAnswer a = askContinue(ctx);
    if (a.yes) return i;
    if (a.quit || ctx.hangUp || !linkCarrier(ctx)) return 0;
  }
  return 0;
}

}  // namespace vt
