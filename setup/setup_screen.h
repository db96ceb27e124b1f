// SETUP's text screen: the local screen memory (platform/local_screen.h) worked as a PC's console with a
// current foreground and background colour and a cursor, plus the window kit built on it: single-line
// boxes, the patterned background, saved screens and the two message boxes.
//
// Everything drawn here shows on the sysop's terminal at the next wait for input (setup_input.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_screen.h"

namespace vt::setup {

// The text colours SETUP uses.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kLightGrey = 7,
  kLightCyan = 11,
  kLightRed = 12,
  kYellow = 14,
  kWhite = 15,
};

inline uint8_t attributeOf(int foreground, int background) {
  return static_cast<uint8_t>(((background & 7) << 4) | (foreground & 15));
}

// Whole screen for SETUP (no status row of its own) and the cursor at the top left.
void resetSetupScreen();

// ---- Console output at the cursor ----
void setColours(int foreground, int background);
void gotoXY(int column, int row);
int cursorColumn();
int cursorRow();
// Writes at the cursor in the current colours; the cursor moves on, text past column 80 is cut off.
void writeText(std::string_view text);
// writeText, then the cursor to column 1 of the next row (it stays on row 25 at the bottom).
void writeLine(std::string_view text = {});
// Blanks the screen in the current background; cursor to the top left.
void clearScreen();
// Writes at a place in the given colours without moving the cursor.
void putText(int column, int row, std::string_view text, int foreground, int background);
void showCursor(bool visible);

// ---- Window kit ----
// A single-line box of innerWidth x innerHeight inside its frame; the colours stay set afterwards.
void drawBox(int column, int row, int innerWidth, int innerHeight, int foreground, int background);
// Rows 1 and 25 of full blocks in `edge`, rows 2 to 24 of light shade in `fill` (both attributes).
void drawBackground(uint8_t edge, uint8_t fill);

struct SavedScreen {
  std::array<ScreenCell, kScreenColumns * kScreenRows> cells{};
  int cursorColumn = 1, cursorRow = 1;
  bool cursorVisible = true;
  uint8_t attribute = kDefaultAttribute;
};
void saveScreen(SavedScreen& copy);
void restoreScreen(const SavedScreen& copy);

// A message that waits for any key or a mouse click, then throws away keys typed ahead and puts back
// what it covered. `offset` places the text from column 25.
void pressEnterBox(int background, int offset, std::string_view text);
// A message that does not wait and saves nothing: the caller's next redraw or restore removes it.
void noticeBox(std::string_view text);
// SETUP's error box: a red box wide enough for up to four lines of plain words (each cut to 64
// characters), waiting like pressEnterBox.
void errorBox(std::string_view title, const std::vector<std::string>& lines);

}  // namespace vt::setup
