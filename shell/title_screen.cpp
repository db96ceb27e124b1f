/*
 * Draws the title screen, with the main menu beneath it, and the instructions page. Text files
 * supply the title picture and the instructions; built-in lines stand in when a file is missing.
 * No menu choice is read here, so acting on one is left to the code that shows the title.
 */
#include "shell/title_screen.h"

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "console/menu_entry.h"
#include "door/wait_hooks.h"
#include "shell/visit_hooks.h"
#include "ship/computer_menu.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "ship/weapons_menu.h"

namespace vt {

// Key and text are handed over separately and often read as one word, as in "B" and "oard Your
// Vessel".
void drawMainMenu(DoorContext& ctx) {
  struct Entry {
    const char* key;
    const char* text;
    int colour;
    bool endsRow;
  };
  // In the full rows the first two texts are padded to 23 characters, which lines up the columns.
  // The list is built on each call because the U entry follows ansiSound and names the change it
  // offers: with sound on it reads OFF.
  const Entry entries[] = {
      {"B", "oard Your Vessel       ", 15, false},
      {"A", "lias Change            ", 3, false},
      {"N", "Vantra NEWS", 3, true},
      {"H", "all Of Fame            ", 3, false},
      {"S", "hip Name Change        ", 3, false},
      {"I", "nstructions", 3, true},
      {"R", "ankings                ", 3, false},
      {"G", "alactic Ship Yard      ", 3, false},
      {"T", "Alliances", 3, true},
      {"P", "layer Info             ", 3, false},
      {"C", "Galactic Credits Bank  ", 3, false},
      {"U", ctx.ansiSound ? "Ansi-Sound OFF " : "Ansi-Sound ON ", 3, true},
      {"Q", "uit Back to BBS      ", 12, false},
  };
  for (const Entry& e : entries) {
    menuEntry(e.key, e.text, e.colour, ctx);
    if (e.endsRow) writeText("\r\n", ctx);
  }
}

void showTitle(DoorContext& ctx) {
  // Keys typed ahead are dropped, so they cannot answer the menu before it is drawn.
  discardInput(ctx);
  setColour(15, 0, ctx);
  clearScreen(ctx);
  if (fileExists("vt4471.Scr")) {
    showTextFile("vt4471.Scr", ctx);
  } else {
    setColour(14, 0, ctx);
    writeLine("", ctx);
    writeLine("                    V A N T R A    4 4 7 1 ", ctx);
  }
  setColour(7, 0, ctx);
  writeLine("", ctx);
  writeLine("  Vantra 4471 Version 2.96", ctx);
  writeLine("  A door game of galactic trade and conquest for BBS systems", ctx);
  writeLine("  Written for Linux sysops and their callers", ctx);
  writeLine("", ctx);
  drawMainMenu(ctx);
  redrawStatusLine(ctx);
}

void showInstructions(DoorContext& ctx) {
  setColour(14, 0, ctx);
  clearScreen(ctx);
  setColour(0, 7, ctx);
  writeText("            Instructions For Playing Vantra 4471                        ", ctx);
  setColour(14, 0, ctx);
  writeLine("", ctx);
  writeLine("", ctx);
  if (fileExists("vt4471.INS"))
    showTextFilePaged("vt4471.INS", ctx);
  else
    writeLine("Instruction File Missing or Corrupted......", ctx);
  writeLine("", ctx);
  pressEnter(10, ctx);
}

}  // namespace vt
