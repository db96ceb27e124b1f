// The local text screen: 80x25 cells of (character, attribute) in code page 437, the "text screen memory"
// the renderer, the status line and SETUP draw into and that the ship console and chat read back. A
// painter mirrors it to a real terminal when there is one (terminal_painter.h).
//
// Coordinates are 1-based. Cursor operations work in the text window (rows 1..24 unless changed) the way
// a PC's text services do: a position outside the window is ignored, a line feed on the window's last row
// scrolls the window, a character written in its last column wraps. The direct writers address the whole
// screen and leave the cursor alone (the status line on row 25 uses them).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vt {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr uint8_t kDefaultAttribute = 0x07;  // light grey on black

struct ScreenCell {
  uint8_t character = ' ';
  uint8_t attribute = kDefaultAttribute;  // foreground in the low nibble, background (and blink) high
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// A cell read back for the ship console: column and row are filled by the caller.
struct CellSnapshot {
  uint16_t column = 1;
  uint16_t row = 1;
  uint8_t character = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
};

// State of the local screen for the whole run; resetLocalScreen() returns it to power-on.
struct LocalScreen {
  std::array<ScreenCell, kScreenColumns * kScreenRows> cells{};
  // Text window, inclusive, in screen coordinates.
  int windowLeft = 1, windowTop = 1, windowRight = kScreenColumns, windowBottom = kScreenRows - 1;
  // Cursor in screen coordinates, always inside the window.
  int cursorColumn = 1, cursorRow = 1;
  uint8_t attribute = kDefaultAttribute;
  bool cursorVisible = true;
  // Counts every change; the painter compares it with what it last showed.
  uint64_t generation = 0;
  // Multitasker and video memory as found at start-up: on Linux never DESQview, always a colour text mode.
  bool dvPresent = false;
  uint16_t dvVersion = 0;
  uint16_t screenBuffer = 0xB800;

  ScreenCell& at(int column, int row) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const ScreenCell& at(int column, int row) const { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
};

LocalScreen& localScreen();
void resetLocalScreen();

// Start-up detection (trivial on Linux).
void detectDesqview();
void findScreenBuffer();
bool dvPresent();

// ---- Window and cursor (window coordinates) ----
// Sets the text window in screen coordinates; an invalid window is ignored. The cursor goes to its top left.
void screenSetWindow(int left, int top, int right, int bottom);
int screenWhereX();
int screenWhereY();
// Moves the cursor inside the window; a position outside it leaves the cursor where it was.
void screenGotoXY(int column, int row);
void screenSetAttribute(uint8_t attribute);
uint8_t screenAttribute();
void screenShowCursor(bool visible);

// ---- Writing at the cursor ----
// Writes one character as the PC's console output does: 7 is ignored here (the caller sounds it), 8 moves
// left within the row, 10 moves down (scrolling at the window's bottom), 13 returns to the first column;
// every other byte is stored with the current attribute and the cursor advances, wrapping at the right
// edge of the window.
void screenWriteChar(uint8_t ch);
void screenWriteText(std::string_view text);
// Stores a character with the current attribute at the cursor without moving it.
void screenPutAtCursor(uint8_t ch);
// Blanks the window with the current attribute; cursor to its top left.
void screenClearWindow();
// Blanks from the cursor to the right edge of the window with the current attribute.
void screenClearToEndOfLine();
// Removes the cursor's row from the window: the rows below move up, the last row becomes blank.
void screenDeleteLine();
// Inserts a blank row at the cursor's row: the rows below move down, the last row is lost.
void screenInsertLine();
// Scrolls the window up by one row.
void screenScrollUp();

// ---- Direct access, screen coordinates, cursor untouched; out-of-range cells are ignored ----
void screenPut(int column, int row, uint8_t ch, uint8_t attribute);
void screenPutText(int column, int row, std::string_view text, uint8_t attribute);

// ---- Read-back ----
uint8_t screenChar(int column, int row);
void screenCell(int column, int row, uint8_t& character, uint8_t& attribute);
// Characters of columns first..last of the row; empty when last < first. Columns are clipped to 1..80.
std::string screenText(int firstColumn, int lastColumn, int row);
void snapshotCell(CellSnapshot& cell);

}  // namespace vt
