/*
 * Draws the fixed parts of the ship screen by absolute row and column: title, message lines,
 * command area, location row and status values. Values come from the store at the moment of the
 * call, so a caller changes the store first and refreshes afterwards. The message and command
 * helpers leave the cursor where they finish, and the text that follows depends on it.
 */
#include "ship/ship_screen_standin.h"

#include <string>

#include "door/output.h"
#include "door/text_format.h"
#include "platform/local_screen.h"
#include "store/store_state.h"

namespace vt::shipscreen {

void drawTitle(DoorContext& ctx) {
  gotoXY(1, 1, ctx);
  setColour(14, 1, ctx);
  writeText("   B B S     V A N T R A    4 4 7 1                  ", ctx);
  setColour(11, 1, ctx);
  writeText("Ver. 2.96      ", ctx);
  gotoXY(1, 2, ctx);
  setColour(12, 0, ctx);
  writeText(std::string(79, '\xCD'), ctx);
}

void clearAndTitle(DoorContext& ctx) {
  clearScreen(ctx);
  drawTitle(ctx);
}

// Line n is screen row 15 + n, so errors (n = 1) go to row 16 and notices (n = 2) to row 17
// without overwriting each other. The cursor returns to column 1 for the caller's text.
void messageLine(int n, DoorContext& ctx) {
  gotoXY(1, 15 + n, ctx);
  setColour(15, 0, ctx);
  writeText(" ", ctx);
  clearLine(ctx);
  gotoXY(1, 15 + n, ctx);
}

void errorLine(std::string_view text, DoorContext& ctx) {
  messageLine(1, ctx);
  writeText("\x1b[0;1;31m", ctx);
  writeText(text, ctx);
}

void noticeLine(int colour, std::string_view text, DoorContext& ctx) {
  messageLine(2, ctx);
  setColour(colour, 0, ctx);
  writeText(text, ctx);
}

void clearCommandArea(DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  setColour(15, 0, ctx);
  for (int row = 19; row <= 23; ++row) {
    writeText(" ", ctx);
    clearLine(ctx);
    // No line break after row 23, which would carry the cursor below the area. It ends on row 23,
    // so callers position it again before writing.
    if (row < 23) writeLine("", ctx);
  }
}

// Reads the cursor from the local screen, so it must run right after the prompt is written.
void savePromptPosition(DoorContext& ctx) {
  ctx.savedX = static_cast<uint8_t>(screenWhereX());
  ctx.savedY = static_cast<uint8_t>(screenWhereY());
}

void toggleMenus(DoorContext& ctx) {
  // The text is chosen before the flag flips, so it names the new state.
  noticeLine(15, ctx.menusOn ? "Menus Are Now OFF." : "Menus Are Now ON.", ctx);
  ctx.menusOn = !ctx.menusOn;
}

void showLocation(DoorContext& ctx) {
  const StoreState& st = storeState();
  gotoXY(1, 14, ctx);
  setColour(0, 7, ctx);
  // The fields before Position take 2+4+6+5+4 = 21 columns, so it starts at column 22, where
  // showPosition rewrites it alone. The row ends at column 35, just before the credits at 36.
  writeText("  " + intText(st.player.Galaxy, 4) + "      " + intText(st.player.Sector, 5) + "    " +
                intText(st.Position, 6) + "        ",
            ctx);
  setColour(7, 0, ctx);
}

void showPosition(DoorContext& ctx) {
  gotoXY(22, 14, ctx);
  setColour(0, 7, ctx);
  writeText(intText(storeState().Position, 6), ctx);
  setColour(7, 0, ctx);
}

void showCredits(DoorContext& ctx) {
  const StoreState& st = storeState();
  gotoXY(36, 14, ctx);
  setColour(10, 7, ctx);
  std::string money = "$" + formatThousands(st.player.Credits);
  // Centres the amount roughly in 18 columns, one space on the left for two on the right: "$500"
  // gets 5 before and 9 after.
  while (money.size() < 18) {
    money = " " + money;
    for (int i = 0; i < 2 && money.size() < 18; ++i) money += " ";
  }
  writeText(money, ctx);
  setColour(0, 7, ctx);
  writeText(intText(st.player.Alignment, 7) + "       " + padRight(intText(st.player.Experience, 5), 12), ctx);
  setColour(7, 0, ctx);
}

int amountColour(unsigned v) {
  if (v <= 10) return 12;
  if (v <= 40) return 14;
  if (v <= 80) return 11;
  return 10;
}

void refreshStatusField(int item, DoorContext& ctx) {
  // An item outside 1..25 reads element 0 to stay inside the array, and the switch then draws
  // nothing for it.
  const uint16_t v = storeState().ship.Items[item >= 1 && item <= 25 ? item : 0];
  auto plain = [&](int row, int colour) {
    gotoXY(69, row, ctx);
    setColour(colour, 0, ctx);
    writeText(intText(v, 5), ctx);
  };
  auto grade = [&](int row) {
    gotoXY(67, row, ctx);
    setColour(15, 0, ctx);
    writeText("Class" + intText(strengthClass(v), 2), ctx);
    const int pct = classPercent(v);
    setColour(amountColour(static_cast<unsigned>(pct)), 0, ctx);
    writeText(intText(pct, 5) + "%", ctx);
  };
  switch (item) {
    case 5: plain(4, amountColour(v)); break;
    case 6: plain(5, amountColour(v)); break;
    case 19: plain(6, 11); break;
    case 7: plain(7, 11); break;
    case 12: plain(8, amountColour(v)); break;
    case 17: grade(9); break;
    case 16: grade(10); break;
    case 18: grade(11); break;
    default: break;
  }
}

void clearRadar(DoorContext& ctx) {
  setColour(9, 0, ctx);
  // Four rows of twelve columns, the 48 radar cells. This blanks the screen only; the copy in
  // ShipView::radar keeps its contents.
  for (int row = 5; row <= 8; ++row) {
    gotoXY(38, row, ctx);
    writeText("            ", ctx);
  }
}

void menuEntry(std::string_view letter, std::string_view text, int colour, DoorContext& ctx) {
  writeText("\x1b[0;1;31m[", ctx);
  writeText("\x1b[0;1;37m" + std::string(letter), ctx);
  writeText("\x1b[0;1;31m]", ctx);
  setColour(colour, 0, ctx);
  writeText(text, ctx);
}

}  // namespace vt::shipscreen
