/*
 * Draws and updates the fixed areas of the ship console by placing the cursor, setting a colour
 * and writing text. The values come from the shared store state at the moment of each call, so a
 * changed value appears only once its show or refresh function runs again. Functions that return
 * text or a place send nothing themselves. The row 14 functions finish in light grey on black, so
 * later text does not inherit their grey background.
 */
#include "console/ship_screen.h"

#include "door/output.h"
#include "door/text_format.h"
#include "platform/local_screen.h"
#include "console/colour_text.h"
#include "store/store_state.h"

namespace vt {

void drawTitle(DoorContext& ctx) {
  gotoXY(1, 1, ctx);
  setColour(14, 1, ctx);
  writeText("   B B S     V A N T R A    4 4 7 1                  ", ctx);
  setColour(11, 1, ctx);
  writeText("Ver. 2.96      ", ctx);
  gotoXY(1, 2, ctx);
  setColour(12, 0, ctx);
  writeText(std::string(79, '\xcd'), ctx);
}

void clearAndTitle(DoorContext& ctx) {
  clearScreen(ctx);
  drawTitle(ctx);
}

void messageLine(int n, DoorContext& ctx) {
  gotoXY(1, 15 + n, ctx);
  setColour(15, 0, ctx);
  writeText(" ", ctx);
  clearLine(ctx);
  gotoXY(1, 15 + n, ctx);
}

void errorLine(std::string_view text, DoorContext& ctx) {
  messageLine(1, ctx);
  writeText("\x1b[0;1;31m" + std::string(text), ctx);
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
    // A line break after row 23 would carry the cursor out of the area.
    if (row < 23) writeLine("", ctx);
  }
}

void savePromptPosition(DoorContext& ctx) {
  ctx.savedX = static_cast<uint8_t>(screenWhereX());
  ctx.savedY = static_cast<uint8_t>(screenWhereY());
}

void toggleMenus(DoorContext& ctx) {
  // Chosen before the flip below, so the message names the state being switched to.
  noticeLine(15, ctx.menusOn ? "Menus Are Now OFF." : "Menus Are Now ON.", ctx);
  ctx.menusOn = !ctx.menusOn;
}

void showLocation(DoorContext& ctx) {
  const StoreState& store = storeState();
  gotoXY(1, 14, ctx);
  setColour(0, 7, ctx);
  writeText("  " + intText(store.player.Galaxy, 4) + std::string(6, ' ') + intText(store.player.Sector, 5) +
                std::string(4, ' ') + intText(store.Position, 6) + std::string(8, ' '),
            ctx);
  setColour(7, 0, ctx);
}

// Redraws one value of the row in place: showLocation writes 2 + 4 + 6 + 5 + 4 = 21 columns ahead
// of it, hence column 22.
void showPosition(DoorContext& ctx) {
  gotoXY(22, 14, ctx);
  setColour(0, 7, ctx);
  writeText(intText(storeState().Position, 6), ctx);
  setColour(7, 0, ctx);
}

// For 10000 the text "$10,000" grows from 7 characters to 10, 13, 16 and 18, ending with 4 blanks
// in front and 7 behind. A text already 18 or longer comes back uncut.
std::string creditsField(double credits) {
  std::string s = "$" + formatThousands(credits);
  while (s.size() < 18) {
    s.insert(0, 1, ' ');
    for (int i = 0; i < 2 && s.size() < 18; ++i) s += ' ';
  }
  return s;
}

void showCredits(DoorContext& ctx) {
  const PlayerRecord& player = storeState().player;
  gotoXY(36, 14, ctx);
  setColour(10, 7, ctx);
  writeText(creditsField(player.Credits), ctx);
  setColour(0, 7, ctx);
  writeText(intText(player.Alignment, 7) + std::string(7, ' ') + padRight(intText(player.Experience, 5), 12), ctx);
  setColour(7, 0, ctx);
}

int amountColour(uint16_t value) {
  if (value <= 10) return 12;
  if (value <= 40) return 14;
  if (value <= 80) return 11;
  return 10;
}

StatusField statusField(int item) {
  using Style = StatusField::Style;
  switch (item) {
    case 5: return {69, 4, Style::Amount};   // Fuel Units
    case 6: return {69, 5, Style::Amount};   // Life Supports
    case 19: return {69, 6, Style::Cyan};    // Hyper-Drives
    case 7: return {69, 7, Style::Cyan};     // Photons
    case 12: return {69, 8, Style::Amount};  // Shields
    // A grade text fills 13 columns (5 + 2 + 5 + 1), from 67 to 79.
    case 17: return {67, 9, Style::Grade};   // Phasors
    case 16: return {67, 10, Style::Grade};  // Warp Engines
    case 18: return {67, 11, Style::Grade};  // Transporters
    default: return {};
  }
}

std::string statusText(int item, uint16_t value) {
  StatusField field = statusField(item);
  if (field.column == 0) return {};
  switch (field.style) {
    case StatusField::Style::Amount: return colourCode(amountColour(value)) + intText(value, 5);
    case StatusField::Style::Cyan: return colourCode(11) + intText(value, 5);
    case StatusField::Style::Grade: {
      // The percent picks its own colour; the raw value does not.
      int percent = classPercent(value);
      return colourCode(15) + "Class" + intText(strengthClass(value), 2) +
             colourCode(amountColour(static_cast<uint16_t>(percent))) + intText(percent, 5) + "%";
    }
  }
  return {};
}

void refreshStatusField(int item, DoorContext& ctx) {
  StatusField field = statusField(item);
  // Leaving here also keeps item numbers without a field from indexing Items.
  if (field.column == 0) return;
  gotoXY(field.column, field.row, ctx);
  writeText(statusText(item, storeState().ship.Items[item]), ctx);
}

void clearRadar(DoorContext& ctx) {
  setColour(9, 0, ctx);
  for (int row = 5; row <= 8; ++row) {
    gotoXY(38, row, ctx);
    writeText(std::string(12, ' '), ctx);
  }
}

// Cells run from 1 to 48, twelve to a row, over the block clearRadar blanks. Cell 14 gives column
// 38 + 1 = 39 and row 5 + 1 = 6; cell 48 gives column 49, row 8. Other numbers give the top left
// corner of the screen.
ScreenCellPos radarCell(int n) {
  if (n < 1 || n > 48) return {1, 1};
  return {38 + (n - 1) % 12, 5 + (n - 1) / 12};
}

}  // namespace vt
