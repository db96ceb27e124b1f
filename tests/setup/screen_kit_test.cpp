// The setup screen kit driven by a scripted keyboard: menus, the one-line editors and the message box.
#include <gtest/gtest.h>

#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "setup/field_editor.h"
#include "setup/setup_input.h"
#include "setup/setup_menu.h"
#include "setup/setup_screen.h"

namespace vt::setup {
namespace {

// Screen, keyboard and mouse are shared by the whole program rather than owned by the fixture.
// They are put into a known state before a test, and the scripted keyboard and the mouse are
// switched off afterwards so that later tests don't inherit them.
class ScreenKit : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSetupScreen();
    useScriptedLocalKeyboard();
    setMousePresent(true);
  }
  void TearDown() override {
    setMousePresent(false);
    disableLocalKeyboard();
  }
  // Builds the terminal's SGR mouse report for the left button: a press ending in "M" and a
  // release ending in "m" at the same cell. For column 5 and row 4 the press is ESC[<0;5;4M.
  static std::string click(int column, int row) {
    std::string at = std::to_string(column) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
  }
};

// With the corner at column 2, row 2, the 18-character labels fill columns 3 to 20 on rows 3 to 5,
// the right bar is at column 21 and the bottom edge on row 6. The clicks and cell checks below
// depend on these positions.
SetupMenu mainLikeMenu() {
  return makeMenu(2, 2, 18, {" Configuration    ", " Install          ", " Quit             "}, kYellow);
}

TEST_F(ScreenKit, MenuKeysArrowsHotKeysAndClicks) {
  struct Case {
    const char* name;
    std::string keys;
    int selected;
  } cases[] = {
      {"Enter takes the highlight", "\r", 1},
      {"Down then e", "\x1b[Be", 2},
      {"arrows stop at the ends", "\x1b[A\x1b[B\x1b[B\x1b[B\x1b[BX", 3},
      {"hot key, lower case", "i", 2},
      {"hot key, upper case", "Q", 3},
      {"a letter that is no hot key", "zu\r", 1},
      {"Esc", "\x1b\x1b", 0},  // Alt-Esc form: two keys, the first ends the menu
      {"a first click only moves the highlight", click(5, 5) + "\r", 3},
      {"a second click chooses", click(5, 4) + click(5, 4), 2},
      {"clicks on the frame and outside are ignored", click(2, 4) + click(20, 4) + click(5, 6) + "\r", 1},
  };
  for (const Case& c : cases) {
    // runMenu leaves its choice in the menu, so a new one is made for each case to start from the
    // first entry.
    SetupMenu m = mainLikeMenu();
    drawMenu(m);
    // A case may end with input unread, such as the second Esc. Without this the leftover would
    // answer the next case's menu.
    discardKeys();
    feedLocalKeys(c.keys);
    runMenu(m);
    EXPECT_EQ(m.selected, c.selected) << c.name;
  }
}

TEST_F(ScreenKit, MenuDrawsHighlightAndHotKeyColours) {
  SetupMenu m = mainLikeMenu();
  m.selected = 2;
  drawMenu(m);
  uint8_t ch, attr;
  screenCell(2, 2, ch, attr);
  // Codes 218, 192 and 179 are the CP437 line characters for the upper left corner, the lower left
  // corner and the vertical bar.
  EXPECT_EQ(ch, 218);
  EXPECT_EQ(attr, attributeOf(kYellow, kBlack));
  screenCell(4, 4, ch, attr);  // "I" of " Install", highlighted
  EXPECT_EQ(ch, 'I');
  EXPECT_EQ(attr, attributeOf(kWhite, kLightGrey));
  // The rest of a highlighted label is black on light grey, while its hot key is white. Row 3 is
  // not highlighted and shows light grey on black.
  screenCell(5, 4, ch, attr);
  EXPECT_EQ(attr, attributeOf(kBlack, kLightGrey));
  screenCell(5, 3, ch, attr);
  EXPECT_EQ(attr, attributeOf(kLightGrey, kBlack));
  EXPECT_EQ(screenChar(21, 3), 179);  // the right bar follows the label
  EXPECT_EQ(screenChar(2, 6), 192);
}

TEST_F(ScreenKit, TwoBlankLabelsHaveNoHotKeys) {
  SetupMenu m = makeMenu(5, 4, 70, {"  Comm port number", "  Baud rate"}, kBlack);
  drawMenu(m);
  // The hot key is the character after one leading blank, and here that is a blank too. So "c" and
  // "B" are ignored, and Down with Enter takes the second entry.
  feedLocalKeys("cB\x1b[B\r");
  runMenu(m);
  EXPECT_EQ(m.selected, 2);
}

struct EditCase {
  const char* name;
  std::string start;
  std::string keys;
  std::string text;
  bool cancelled;
};

TEST_F(ScreenKit, TextFieldEditing) {
  EditCase cases[] = {
      {"typing first replaces the value", "C:\\BBS", "D\r", "D", false},
      {"End first appends", "C:\\BBS", "\x1b[FD\r", "C:\\BBSD", false},
      {"Backspace at the end", "abc", "\x1b[F\x7f\r", "ab", false},
      {"Right then typing overwrites", "abc", "\x1b[CX\r", "aXc", false},
      {"Del under the cursor", "abc", "\x1b[3~\r", "bc", false},
      {"Home after End", "abc", "\x1b[F\x1b[HZ\r", "Zbc", false},
      {"Esc keeps what was typed", "abc", "xy\x1b\x1b", "xy", true},
      {"Down ends the edit", "abc", "q\x1b[B", "q", false},
      {"typing stops at column 67", "", std::string(30, 'w') + "\r", std::string(24, 'w'), false},
  };
  for (const EditCase& c : cases) {
    std::string text = c.start;
    // The editor gets no position. It works from the cursor, so the value must be on the screen
    // and the cursor on its first character before the call.
    putText(44, 5, text, kWhite, kMagenta);
    gotoXY(44, 5);
    discardKeys();
    feedLocalKeys(c.keys);
    bool cancelled = false;
    editField(text, cancelled);
    // Cancelling does not restore the old text: after "xy" and Esc the string holds "xy". A caller
    // that wants the former value has to keep its own copy and look at the flag.
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(cancelled, c.cancelled) << c.name;
    // The screen must agree with the string. Columns 44 to 67 hold at most 24 characters, which is
    // why 30 typed ones are cut to 24.
    EXPECT_EQ(screenText(44, 44 + static_cast<int>(c.text.size()) - 1, 5), c.text) << c.name;
  }
}

TEST_F(ScreenKit, PathFieldRowsCancelAndLimit) {
  struct Case {
    const char* name;
    int row;
    std::string keys;
    std::string text;
    bool goBack, cancelled;
  } cases[] = {
      {"Up on the second row goes back", 13, "\x1b[A", "/src/", true, false},
      {"Up on the first row does nothing", 10, "\x1b[A\r", "/src/", false, false},
      {"a click on the first row goes back", 13, click(20, 10), "/src/", true, false},
      {"a click on the second row moves on", 10, click(20, 13), "/src/", false, false},
      {"the Cancel button", 13, click(40, 16), "/src/", false, true},
      {"a click in the field moves the cursor", 10, click(19, 10) + "X\r", "/sXc/", false, false},
      {"typing stops at column 62", 10, std::string(60, 'p') + "\r", std::string(46, 'p'), false, false},
  };
  for (const auto& c : cases) {
    std::string text = "/src/";
    putText(17, c.row, text, kYellow, kBlack);
    gotoXY(17, c.row);
    discardKeys();
    feedLocalKeys(c.keys);
    // Both flags false means moving on to what follows the field; goBack asks for the first row,
    // and cancelled for leaving altogether.
    bool goBack = false, cancelled = false;
    // 10 and 13 are the rows of the two path fields, which lets a click on the other row end this
    // edit. The text starts at column 17, so a click at column 19 lands on the "r" of "/src/", and
    // typing may fill columns 17 to 62, 46 characters.
    editPathField(text, goBack, 10, 13, cancelled);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(goBack, c.goBack) << c.name;
    EXPECT_EQ(cancelled, c.cancelled) << c.name;
  }
}

TEST_F(ScreenKit, PressEnterBoxPutsBackWhatItCoveredAndEatsTypeAhead) {
  // Enter, a left click and a right-button press without its release each close the box.
  for (const std::string& ending : {std::string("\r"), click(1, 1), std::string("\x1b[<2;1;1M")}) {
    putText(30, 8, "underneath", kGreen, kBlack);
    discardKeys();
    feedLocalKeys(ending + "abc");
    pressEnterBox(kRed, 4, "Message");
    EXPECT_EQ(screenText(30, 39, 8), "underneath");
    // The "abc" sent after the closing input must be gone, or it would act on whatever screen
    // comes next.
    EXPECT_FALSE(keyWaiting());
  }
}

TEST_F(ScreenKit, ClicksAndKeysAreTakenInTheOrderTheyCame) {
  feedLocalKeys("a" + click(7, 9) + "b" + click(3, 4) + click(3, 4));
  // Variables in one declaration are initialised from left to right, so these five take their
  // input in the order it was fed. A press and its release together give one click.
  SetupInput first = waitInput(), second = waitInput(), third = waitInput(), fourth = waitInput(),
             fifth = waitInput();
  EXPECT_EQ(first.key, 'a');
  EXPECT_EQ(second.kind, SetupInput::Kind::Click);
  EXPECT_EQ(second.column, 7);
  EXPECT_EQ(second.row, 9);
  EXPECT_EQ(third.key, 'b');
  EXPECT_EQ(fourth.kind, SetupInput::Kind::Click);
  EXPECT_EQ(fifth.kind, SetupInput::Kind::Click);  // a double click is two clicks
  // Once the script runs out, waitInput reports the end instead of waiting for more.
  EXPECT_TRUE(waitInput().endOfInput);
}

}  // namespace
}  // namespace vt::setup
