/*
 * Holds one in-memory screen, g_screen, that the functions here edit or read back. Cursor
 * functions work inside the text window and turn window positions into screen positions, while
 * direct functions check only the 80x25 bounds and leave the cursor alone. Scrolling and line
 * editing copy rows between the window's left and right edges, so cells beside the window stay
 * put. Changes to cells, cursor or window raise the generation, which tells a painter that its
 * picture is out of date.
 */
#include "platform/local_screen.h"

#include <algorithm>

namespace vt {

namespace {

LocalScreen g_screen;

bool onScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

// Blank cells take the attribute in force now, not the one they had before. Nothing happens when
// from is greater than to.
void blankRow(LocalScreen& s, int row, int from, int to) {
  for (int c = from; c <= to; ++c) s.at(c, row) = ScreenCell{' ', s.attribute};
}

void copyRow(LocalScreen& s, int fromRow, int toRow) {
  for (int c = s.windowLeft; c <= s.windowRight; ++c) s.at(c, toRow) = s.at(c, fromRow);
}

// Moves rows first+1..windowBottom up by one and blanks the last.
void shiftUpFrom(LocalScreen& s, int first) {
  // Runs top to bottom so that each row is read before it is overwritten. When first is already
  // the bottom row, nothing is copied and that row is just blanked.
  for (int r = first; r < s.windowBottom; ++r) copyRow(s, r + 1, r);
  blankRow(s, s.windowBottom, s.windowLeft, s.windowRight);
  ++s.generation;
}

void lineFeed(LocalScreen& s) {
  if (s.cursorRow < s.windowBottom) {
    ++s.cursorRow;
  } else {
    // The cursor stays on the bottom row and the text moves instead; the column is unchanged
    // either way.
    shiftUpFrom(s, s.windowTop);
  }
}

}  // namespace

LocalScreen& localScreen() { return g_screen; }

void resetLocalScreen() {
  // Saved first because the assignment below sets the counter back to 0.
  uint64_t generation = g_screen.generation;
  g_screen = LocalScreen{};
  // A painter that showed the old screen must see this as a change.
  g_screen.generation = generation + 1;
}

void detectDesqview() {
  g_screen.dvPresent = false;
  g_screen.dvVersion = 0;
}

void findScreenBuffer() { g_screen.screenBuffer = 0xB800; }

bool dvPresent() { return g_screen.dvPresent; }

void screenSetWindow(int left, int top, int right, int bottom) {
  // Checked before any field is written, so a rejected call leaves the old window and cursor
  // whole.
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right || top > bottom) return;
  LocalScreen& s = g_screen;
  s.windowLeft = left;
  s.windowTop = top;
  s.windowRight = right;
  s.windowBottom = bottom;
  s.cursorColumn = left;
  s.cursorRow = top;
  ++s.generation;
}

int screenWhereX() { return g_screen.cursorColumn - g_screen.windowLeft + 1; }
int screenWhereY() { return g_screen.cursorRow - g_screen.windowTop + 1; }

void screenGotoXY(int column, int row) {
  LocalScreen& s = g_screen;
  // Both systems count from 1, hence the -1: with windowLeft 11, column 5 is screen column 15, and
  // screenWhereX() turns 15 back into 5.
  int c = s.windowLeft + column - 1;
  int r = s.windowTop + row - 1;
  if (column < 1 || row < 1 || c > s.windowRight || r > s.windowBottom) return;
  s.cursorColumn = c;
  s.cursorRow = r;
  ++s.generation;
}

// No generation step: the attribute shows only once a later write uses it.
void screenSetAttribute(uint8_t attribute) { g_screen.attribute = attribute; }
uint8_t screenAttribute() { return g_screen.attribute; }

void screenShowCursor(bool visible) {
  g_screen.cursorVisible = visible;
  ++g_screen.generation;
}

void screenWriteChar(uint8_t ch) {
  LocalScreen& s = g_screen;
  switch (ch) {
    case 7:
      // Returns past the generation step, since nothing on the screen changed.
      return;
    case 8:
      // Only the cursor moves: the cell keeps its character, and at the left edge the cursor does
      // not climb to the row above.
      if (s.cursorColumn > s.windowLeft) --s.cursorColumn;
      break;
    case 10:
      lineFeed(s);
      break;
    case 13:
      s.cursorColumn = s.windowLeft;
      break;
    default:
      s.at(s.cursorColumn, s.cursorRow) = ScreenCell{ch, s.attribute};
      if (s.cursorColumn < s.windowRight) {
        ++s.cursorColumn;
      } else {
        // The wrap happens at once, not at the next character, so writing the window's bottom
        // right cell scrolls it. screenPutAtCursor() can fill that cell without scrolling.
        s.cursorColumn = s.windowLeft;
        lineFeed(s);
      }
  }
  ++s.generation;
}

void screenWriteText(std::string_view text) {
  for (char c : text) screenWriteChar(static_cast<uint8_t>(c));
}

void screenPutAtCursor(uint8_t ch) {
  g_screen.at(g_screen.cursorColumn, g_screen.cursorRow) = ScreenCell{ch, g_screen.attribute};
  ++g_screen.generation;
}

void screenClearWindow() {
  LocalScreen& s = g_screen;
  for (int r = s.windowTop; r <= s.windowBottom; ++r) blankRow(s, r, s.windowLeft, s.windowRight);
  s.cursorColumn = s.windowLeft;
  s.cursorRow = s.windowTop;
  ++s.generation;
}

void screenClearToEndOfLine() {
  LocalScreen& s = g_screen;
  blankRow(s, s.cursorRow, s.cursorColumn, s.windowRight);
  ++s.generation;
}

void screenDeleteLine() { shiftUpFrom(g_screen, g_screen.cursorRow); }

void screenInsertLine() {
  LocalScreen& s = g_screen;
  // Runs bottom to top, the reverse of shiftUpFrom(), because rows move down; the other order
  // would repeat the cursor's row all the way down.
  for (int r = s.windowBottom; r > s.cursorRow; --r) copyRow(s, r - 1, r);
  blankRow(s, s.cursorRow, s.windowLeft, s.windowRight);
  ++s.generation;
}

void screenScrollUp() { shiftUpFrom(g_screen, g_screen.windowTop); }

void screenPut(int column, int row, uint8_t ch, uint8_t attribute) {
  // at() does no bounds check, so this test keeps the index inside the array.
  if (!onScreen(column, row)) return;
  g_screen.at(column, row) = ScreenCell{ch, attribute};
  ++g_screen.generation;
}

void screenPutText(int column, int row, std::string_view text, uint8_t attribute) {
  // The column keeps counting off screen, so text is cut at either edge and never wraps: "ABC"
  // from column -1 shows only C, in column 1.
  for (char c : text) screenPut(column++, row, static_cast<uint8_t>(c), attribute);
}

uint8_t screenChar(int column, int row) { return onScreen(column, row) ? g_screen.at(column, row).character : 0; }

void screenCell(int column, int row, uint8_t& character, uint8_t& attribute) {
  if (!onScreen(column, row)) {
    character = 0;
    attribute = 0;
    return;
  }
  character = g_screen.at(column, row).character;
  attribute = g_screen.at(column, row).attribute;
}

std::string screenText(int firstColumn, int lastColumn, int row) {
  std::string out;
  if (row < 1 || row > kScreenRows) return out;
  int from = std::max(firstColumn, 1);
  int to = std::min(lastColumn, kScreenColumns);
  for (int c = from; c <= to; ++c) out += static_cast<char>(g_screen.at(c, row).character);
  return out;
}

void snapshotCell(CellSnapshot& cell) {
  uint8_t ch = 0, attr = 0;
  screenCell(cell.column, cell.row, ch, attr);
  cell.character = ch;
  // Attribute 0x1F (31) gives foreground 15 and background 1. The background keeps the top bit, so
  // it ranges over 0..15.
  cell.foreground = attr % 16;
  cell.background = attr / 16;
}

}  // namespace vt
