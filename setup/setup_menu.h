// The selection menu of SETUP: a framed column of entries worked by the arrow keys, hot keys and the
// mouse. The logic (menuKey, menuClick) is apart from the loop so that tests can drive it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/setup_input.h"

namespace vt::setup {

struct SetupMenu {
  int column = 1, row = 1;
  int width = 0;   // line characters between the corners; also the width that answers the mouse
  int count = 0;   // entries, 1 to 20; entry j stands on row `row` + j
  std::array<std::string, 20> entries;  // blank-padded labels; the second character is the hot key
  uint8_t frameColour = 7;
  uint8_t selected = 1;  // 1..count, 0 after Esc
};

SetupMenu makeMenu(int column, int row, int width, const std::vector<std::string>& entries, uint8_t frameColour);
void drawMenu(SetupMenu& menu);
// Redraws entry j, highlighted when it is the selected one.
void drawMenuEntry(const SetupMenu& menu, int j);

// One key or click: true when the choice is made (selected 0 means Esc).
bool menuKey(SetupMenu& menu, uint8_t key, bool extended);
bool menuClick(SetupMenu& menu, int column, int row);

// Waits for keys and left clicks until the choice is made; the choice is left in `selected`.
void runMenu(SetupMenu& menu);

}  // namespace vt::setup
