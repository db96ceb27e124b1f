/*
 * Draws a framed menu and turns keys and clicks into a choice. runMenu feeds each input to menuKey
 * or menuClick until one of them returns true, and the result stays in `selected`. Entries count
 * from 1 on screen and in `selected`, but from 0 in the array. Moving the highlight redraws just
 * the two entries concerned, so drawMenu must have drawn the whole menu before runMenu starts.
 */
#include "setup/setup_menu.h"

#include <cctype>

#include "setup/setup_screen.h"

namespace vt::setup {

SetupMenu makeMenu(int column, int row, int width, const std::vector<std::string>& entries, uint8_t frameColour) {
  SetupMenu m;
  m.column = column;
  m.row = row;
  m.width = width;
  // The array has 20 places; further entries are dropped, so 23 labels give a count of 20.
  m.count = static_cast<int>(entries.size() > m.entries.size() ? m.entries.size() : entries.size());
  for (int j = 0; j < m.count; ++j) m.entries[static_cast<size_t>(j)] = entries[static_cast<size_t>(j)];
  m.frameColour = frameColour;
  m.selected = 1;
  return m;
}

void drawMenuEntry(const SetupMenu& menu, int j) {
  hidePointer();
  int row = menu.row + j;
  putText(menu.column, row, "\xB3", menu.frameColour, kBlack);
  const std::string& label = menu.entries[static_cast<size_t>(j - 1)];
  bool lit = j == menu.selected;
  int column = menu.column + 1;
  for (size_t i = 0; i < label.size(); ++i) {
    // The hot key, at index 1, stays white whether the entry is lit or not.
    int fg = i == 1 ? kWhite : lit ? kBlack : kLightGrey;
    putText(column++, row, std::string_view(&label[i], 1), fg, lit ? kLightGrey : kBlack);
  }
  // The right border follows the label, so labels must be padded to the menu's width. With column
  // 2 and 18 characters it lands on column 21, under the frame's corner.
  putText(column, row, "\xB3", menu.frameColour, kBlack);
  showPointer();
}

void drawMenu(SetupMenu& menu) {
  // After Esc the selection is 0; a menu shown again needs a lit entry. Any other selection is
  // kept from the last use.
  if (menu.selected == 0) menu.selected = 1;
  hidePointer();
  std::string line(static_cast<size_t>(menu.width), static_cast<char>(196));
  putText(menu.column, menu.row, "\xDA" + line + "\xBF", menu.frameColour, kBlack);
  for (int j = 1; j <= menu.count; ++j) drawMenuEntry(menu, j);
  putText(menu.column, menu.row + menu.count + 1, "\xC0" + line + "\xD9", menu.frameColour, kBlack);
  showPointer();
}

namespace {

void moveHighlight(SetupMenu& menu, int to) {
  int from = menu.selected;
  // Set before the redraws, since drawMenuEntry compares each entry with `selected` to decide
  // which one is lit.
  menu.selected = static_cast<uint8_t>(to);
  if (from >= 1 && from <= menu.count) drawMenuEntry(menu, from);
  drawMenuEntry(menu, to);
}

}  // namespace

bool menuKey(SetupMenu& menu, uint8_t key, bool extended) {
  bool done = false;
  // Extended keys must not reach the tests below, because scan codes overlap with letters: Home is
  // 71, which is also 'G', the hot key of Game Reset in the main menu.
  if (extended) {
    if (key == kScanDown && menu.selected < menu.count) moveHighlight(menu, menu.selected + 1);
    if (key == kScanUp && menu.selected > 1) moveHighlight(menu, menu.selected - 1);
    return false;
  }
  // X, E and e take the lit entry as Enter does, unless the loop below finds a label with that hot
  // key.
  if (key == kEnter || key == 'X' || key == 'E' || key == 'e') done = true;
  if (key == kEsc) {
    menu.selected = 0;
    return true;
  }
  // Hot keys: the key (as typed or upper-cased) first found at the label's second place; the last
  // label that matches wins.
  char typed = static_cast<char>(key), upper = static_cast<char>(std::toupper(key));
  for (int j = 1; j <= menu.count; ++j) {
    const std::string& label = menu.entries[static_cast<size_t>(j - 1)];
    // In the main menu 'r' matches as 'R' in " Run Vantra"; the 'R' of " Game Reset" stands at
    // index 6 and does not count.
    if (label.find(typed) == 1 || label.find(upper) == 1) {
      menu.selected = static_cast<uint8_t>(j);
      done = true;
    }
  }
  return done;
}

bool menuClick(SetupMenu& menu, int column, int row) {
  if (!(menu.column < column && column < menu.column + menu.width && menu.row < row && row <= menu.row + menu.count))
    return false;
  // For a menu at row 2 with five entries, rows 3 to 7 give 1 to 5. The first click on an entry
  // lights it, and a click on the lit one chooses it.
  int j = row - menu.row;
  if (j == menu.selected) return true;
  moveHighlight(menu, j);
  return false;
}

void runMenu(SetupMenu& menu) {
  showCursor(false);
  for (;;) {
    // Right clicks are dropped by waitInput. Input that has run dry arrives as Esc, so the loop
    // ends even without a terminal.
    SetupInput in = waitInput(true);
    bool done = in.kind == SetupInput::Kind::Click ? menuClick(menu, in.column, in.row)
                                                   : menuKey(menu, in.key, in.extended);
    if (done) return;
  }
}

}  // namespace vt::setup
