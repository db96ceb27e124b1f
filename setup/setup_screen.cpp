/*
 * Writes text, boxes and backgrounds into the local 80x25 screen, with columns and rows counted
 * from 1. There are two ways to write: writeText, writeLine and clearScreen use the current
 * colours and move the cursor, while putText brings its own colours and leaves the current ones
 * alone. The message boxes save the screen, draw, wait for a key or click and put the screen back.
 * Nothing here paints by itself except through that wait.
 */
#include "setup/setup_screen.h"

#include <algorithm>

#include "setup/setup_input.h"

namespace vt::setup {

namespace {

struct ConsoleColours {
  int foreground = kLightGrey;
  int background = kBlack;
};
// Kept in step with the screen's own attribute: whoever changes these colours also calls
// screenSetAttribute.
ConsoleColours g_colours;

uint8_t current() { return attributeOf(g_colours.foreground, g_colours.background); }

}  // namespace

void resetSetupScreen() {
  resetLocalScreen();
  screenSetWindow(1, 1, kScreenColumns, kScreenRows);
  g_colours = {};
  screenSetAttribute(current());
}

void setColours(int foreground, int background) {
  g_colours.foreground = foreground;
  g_colours.background = background;
  screenSetAttribute(current());
}

void gotoXY(int column, int row) {
  // Out-of-range positions are pulled to the nearest edge: 0, 30 becomes column 1, row 25.
  screenGotoXY(std::clamp(column, 1, kScreenColumns), std::clamp(row, 1, kScreenRows));
}

int cursorColumn() { return screenWhereX(); }
int cursorRow() { return screenWhereY(); }

void writeText(std::string_view text) {
  int column = cursorColumn(), row = cursorRow();
  // unsigned char keeps the codes from 128 up, such as the frame characters, from turning
  // negative.
  for (unsigned char c : text) {
    // Text is cut at the edge and never wraps: five characters from column 78 fill 78 to 80, and
    // two are lost.
    if (column > kScreenColumns) break;
    screenPut(column++, row, c, current());
  }
  // The cursor rests on the last column when the text ran to the edge.
  screenGotoXY(std::min(column, kScreenColumns), row);
}

void writeLine(std::string_view text) {
  writeText(text);
  // The screen does not scroll: on the last row the cursor goes back to column 1 of the same row,
  // and the next line writes over it.
  gotoXY(1, std::min(cursorRow() + 1, kScreenRows));
}

void clearScreen() {
  // Fills with the current colours, so setColours has to come first.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) screenPut(column, row, ' ', current());
  gotoXY(1, 1);
}

void putText(int column, int row, std::string_view text, int foreground, int background) {
  screenPutText(column, row, text, attributeOf(foreground, background));
}

void showCursor(bool visible) { screenShowCursor(visible); }

// The sizes are those of the inside: column 20, row 3 with 33 by 3 covers columns 20 to 54 and
// rows 3 to 7. It changes the current colours and leaves the cursor after the bottom corner, so
// callers that write on must set both.
void drawBox(int column, int row, int innerWidth, int innerHeight, int foreground, int background) {
  hidePointer();
  setColours(foreground, background);
  std::string line(static_cast<size_t>(innerWidth), static_cast<char>(196));
  gotoXY(column, row);
  writeText("\xDA" + line + "\xBF");
  std::string blanks(static_cast<size_t>(innerWidth), ' ');
  for (int i = 1; i <= innerHeight; ++i) {
    gotoXY(column, row + i);
    writeText("\xB3" + blanks + "\xB3");
  }
  gotoXY(column, row + innerHeight + 1);
  writeText("\xC0" + line + "\xD9");
  showPointer();
}

// Takes finished attribute bytes and does not touch the current colours. The first and last rows
// get `edge`, the rows between get `fill`.
void drawBackground(uint8_t edge, uint8_t fill) {
  hidePointer();
  for (int column = 1; column <= kScreenColumns; ++column) {
    screenPut(column, 1, 219, edge);
    screenPut(column, kScreenRows, 219, edge);
    for (int row = 2; row < kScreenRows; ++row) screenPut(column, row, 176, fill);
  }
  showPointer();
}

// The copy belongs to the caller, so a box can be opened over another one, each restoring what it
// covered.
void saveScreen(SavedScreen& copy) {
  hidePointer();
  const LocalScreen& s = localScreen();
  copy.cells = s.cells;
  copy.cursorColumn = s.cursorColumn;
  copy.cursorRow = s.cursorRow;
  copy.cursorVisible = s.cursorVisible;
  copy.attribute = current();
  showPointer();
}

void restoreScreen(const SavedScreen& copy) {
  hidePointer();
  LocalScreen& s = localScreen();
  s.cells = copy.cells;
  // The cells were replaced directly and not through screenPut, so the change has to be counted
  // here.
  ++s.generation;
  screenGotoXY(copy.cursorColumn, copy.cursorRow);
  screenShowCursor(copy.cursorVisible);
  showPointer();
}

void pressEnterBox(int background, int offset, std::string_view text) {
  SavedScreen saved;
  saveScreen(saved);
  drawBox(25, 7, 30, 3, kYellow, background);
  // `offset` counts from the left border, so 1 is the first cell inside the box.
  putText(25 + offset, 8, text, kWhite, background);
  putText(33, 10, " Press [Enter]..", kWhite, background);
  waitKeyOrClick(true);
  // Keys typed ahead are dropped so that they do not act on the screen underneath.
  discardKeys();
  restoreScreen(saved);
}

// Neither saves the screen nor waits: the box stays until something is drawn over it, and the
// caller has to paint it.
void noticeBox(std::string_view text) {
  drawBox(25, 7, 30, 3, kYellow, kBlue);
  putText(33, 8, text, kWhite, kBlue);
}

void errorBox(std::string_view title, const std::vector<std::string>& lines) {
  constexpr int kWidth = 66, kColumn = 7, kRow = 8;
  SavedScreen saved;
  saveScreen(saved);
  size_t shown = std::min<size_t>(lines.size(), 4);
  // Room for the title, the lines, two blank rows and the prompt. Two lines give 6: title on row
  // 9, lines on 10 and 11, prompt on 14. Lines after the fourth are not shown.
  int height = static_cast<int>(shown) + 4;
  drawBox(kColumn, kRow, kWidth, height, kYellow, kRed);
  // The inside spans columns 8 to 73; text starts at 9 and is cut to 64 characters, which leaves a
  // blank cell at each side.
  putText(kColumn + 2, kRow + 1, std::string(title).substr(0, kWidth - 2), kYellow, kRed);
  for (size_t i = 0; i < shown; ++i)
    putText(kColumn + 2, kRow + 2 + static_cast<int>(i), lines[i].substr(0, kWidth - 2), kWhite, kRed);
  putText(kColumn + (kWidth - 14) / 2, kRow + height, " Press [Enter]..", kWhite, kRed);
  waitKeyOrClick(true);
  discardKeys();
  restoreScreen(saved);
}

}  // namespace vt::setup
