// The screen operations every ship screen shares: the console title, the message lines (rows 16 to
// 18), the command area (rows 19 to 23), the location values of row 14, the status values and the
// radar cells, and the saved prompt position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_context.h"

namespace vt {

void drawTitle(DoorContext& ctx);
void clearAndTitle(DoorContext& ctx);

// Cursor to column 1 of message line n (row 15 + n), cleared, bright white on black.
void messageLine(int n, DoorContext& ctx);
// Message line 1 in bright red.
void errorLine(std::string_view text, DoorContext& ctx);
// Message line 2 in the colour on black.
void noticeLine(int colour, std::string_view text, DoorContext& ctx);
// Rows 19 to 23 blanked; the cursor ends on row 23.
void clearCommandArea(DoorContext& ctx);
// The local cursor becomes the prompt position the key wait returns to.
void savePromptPosition(DoorContext& ctx);
void toggleMenus(DoorContext& ctx);

// ---- Row 14 ----
void showLocation(DoorContext& ctx);
void showPosition(DoorContext& ctx);
void showCredits(DoorContext& ctx);
// "$" and the credits with separators, centred in 18 columns (a blank in front, up to two behind, in
// turn, until 18 characters).
std::string creditsField(double credits);

// ---- Status values ----
// 10 or less bright red, 11 to 40 yellow, 41 to 80 bright cyan, above 80 bright green.
int amountColour(uint16_t value);
// Where and how an item's status value is drawn; column 0 for items without a field.
struct StatusField {
  int column = 0;
  int row = 0;
  enum class Style { Amount, Cyan, Grade } style = Style::Amount;
};
StatusField statusField(int item);
// The text of a status value as sent: an amount right-aligned in 5 columns in its colour, or the grade
// form "Class" + class (2 columns) + percent (5 columns) + "%".
std::string statusText(int item, uint16_t value);
void refreshStatusField(int item, DoorContext& ctx);

// ---- Radar ----
void clearRadar(DoorContext& ctx);
struct ScreenCellPos {
  int column = 1;
  int row = 1;
};
ScreenCellPos radarCell(int n);

}  // namespace vt
