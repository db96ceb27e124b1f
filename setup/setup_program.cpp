/*
 * Runs SETUP from the terminal checks to the exit screen. setupMain refuses an unsuitable terminal
 * while plain error messages can still be read, then resets the screen and node state, starts the
 * painter, raw mode and mouse, and loops over the main menu. Each choice runs to its end before
 * the menu is drawn again. Drawing only changes the local screen, so code that does not go on to
 * wait for input has to call paintNow itself.
 */
#include "setup/setup_program.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console_terminal.h"
#include "platform/env.h"
#include "platform/local_keyboard.h"
#include "platform/terminal_painter.h"
#include "setup/config_editor.h"
#include "setup/game_reset.h"
#include "setup/install_game.h"
#include "setup/node_settings.h"
#include "setup/run_program.h"
#include "setup/setup_input.h"
#include "setup/setup_menu.h"
#include "setup/setup_screen.h"

namespace vt::setup {

namespace {

// The terminal must show the whole 80x25 screen; a smaller one would show a clipped, garbled frame.
bool terminalBigEnough(int* columns, int* rows) {
  winsize ws{};
  if (::ioctl(consoleFd(), TIOCGWINSZ, &ws) != 0) return true;  // size unknown: trust it
  *columns = ws.ws_col;
  *rows = ws.ws_row;
  // A size of 0 also means unknown and passes. A terminal of 80 x 24 is refused for its rows.
  return ws.ws_col == 0 || ws.ws_row == 0 || (ws.ws_col >= kScreenColumns && ws.ws_row >= kScreenRows);
}

SetupMenu buildMainMenu() {
  std::vector<std::string> labels;
  // The order here fixes the numbers in setupMain's switch, and each label's second character is
  // its hot key.
  for (const char* l : {" Configuration", " Install", " Game Reset", " Run Vantra", " Quit"}) {
    std::string label = l;
    // Padding to the menu's width of 18 makes the highlight bar even and puts the right border in
    // line.
    label.resize(18, ' ');
    labels.push_back(label);
  }
  return makeMenu(2, 2, 18, labels, kYellow);
}

void exitScreen() {
  hidePointer();
  setColours(kLightGrey, kBlack);
  clearScreen();
  drawBox(20, 3, 33, 3, kWhite, kBlack);
  gotoXY(22, 4);
  writeLine(" Orvelle. ");
  gotoXY(22, 5);
  writeLine(" BBS Door Setup Program. ");
  gotoXY(22, 6);
  writeLine(" Version 1.11");
  // The version line leaves the cursor on row 7, the box's bottom edge. Empty lines write nothing
  // there and only move down, so "Exit" stands on row 10.
  writeLine();
  writeLine();
  writeLine();
  setColours(kWhite, kBlack);
  writeLine(" Exit..... ");
  // Nothing waits for input after this, so the screen must be painted before the painter stops.
  paintNow();
}

}  // namespace

void titleScreen() {
  setColours(kLightGrey, kBlack);
  clearScreen();
  // Must come before the two bars, since it fills rows 1 and 25 as well.
  drawBackground(0x07, 0x17);
  putText(1, 25, std::string(15, ' ') + "BBS Door Setup Program" + "  " + "Version 1.11", kWhite, kLightGrey);
  putText(1, 1, "  Setup", kWhite, kLightGrey);
  putText(8, 1, std::string(17, ' ') + "Orvelle.", kBlack, kLightGrey);
}

void runGame() {
  SavedScreen savedScreen;
  saveScreen(savedScreen);
  setColours(kWhite, kBlack);
  clearScreen();
  // The name is empty until settings are loaded, and the game gets it as its arguments. The load's
  // result is not needed: after an error the settings still hold what was read over the defaults.
  if (currentSysopName().empty()) loadNodeSettings();
  paintNow();
  ProgramRun run = runProgram("Vt4471.EXE", commandWords(currentSysopName()), ProgramTerminal::Shared);
  // Only a failed start is reported; the game's exit code is not looked at.
  if (!run.started) {
    setColours(kWhite, kBlack);
    writeLine("Execution Error.....");
    std::string text = execErrorText(run.dosError);
    // A code without a text is shown by number, for example " DOS error 13".
    writeLine(text.empty() ? " DOS error " + std::to_string(run.dosError) : text);
    paintNow();
    // Time to read the message before restoreScreen covers it.
    env().sleepMs(2000);
  }
  restoreScreen(savedScreen);
}

int setupMain() {
  if (!consoleOpen()) {
    std::fputs("SETUP works the screen of a terminal: start it from one.\n", stderr);
    return 1;
  }
  int columns = 0, rows = 0;
  if (!terminalBigEnough(&columns, &rows)) {
    std::fprintf(stderr, "SETUP needs a terminal of at least 80 columns and 25 rows; this one has %d x %d.\n",
                 columns, rows);
    return 1;
  }
  resetSetupScreen();
  resetNodeEditing();
  detectDesqview();
  findScreenBuffer();
  if (!startPainter() || !consoleEnterRaw()) {
    std::fputs("SETUP cannot draw on this terminal.\n", stderr);
    return 1;
  }
  // Has to precede placePointer and showPointer, which do nothing until a mouse is present.
  // placePointer raises the 0,0 below to the first cell.
  mouseInit();
  setColours(kLightGrey, kBlack);
  clearScreen();
  placePointer(0, 0);
  showPointer();
  SetupMenu mainMenu = buildMainMenu();
  titleScreen();
  for (bool going = true; going;) {
    // The same menu is used for the whole run, so the last choice is still lit on return.
    drawMenu(mainMenu);
    runMenu(mainMenu);
    switch (mainMenu.selected) {
      case 1: configEditor(); break;
      case 2: installGame(); break;
      case 3: gameReset(); break;
      case 4: runGame(); break;
      // Quit (5) and Esc (0) both end here.
      default: going = false; break;
    }
  }
  exitScreen();
  mouseOff();
  stopPainter();
  // The exit screen stays readable on the normal screen after the alternate one is gone.
  std::fputs(" Exit..... \n", stdout);
  return 0;
}

}  // namespace vt::setup
