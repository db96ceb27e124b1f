// The shared ship-screen operations as a caller's terminal shows them.
#include <gtest/gtest.h>

#include "door/emulation.h"
#include "door/output.h"
#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "store/store_state.h"
#include "support/link_fixture.h"
#include "support/vterm_screen.h"

namespace vt {
namespace {

// The store state is shared by the whole process, so it is reset before and after each test. Tests
// draw through the door's context, then call show() to pass the caller's bytes to the emulator;
// checks on the screen made before that would see old contents.
class ShipScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    f.ctx.emulation = ansiEmulation();
    resetStoreState();
  }
  void TearDown() override { resetStoreState(); }
  // What the caller's terminal shows after everything sent so far.
  void show() { screen.feed(f.callerReads()); }
  // Columns count from 1. A row that ends before the column gives an empty string, where substr
  // could throw.
  std::string rowFrom(int row, int column) {
    std::string r = screen.row(row);
    return r.size() >= static_cast<std::size_t>(column) ? r.substr(column - 1) : std::string();
  }

  testing::LinkFixture f;
  testing::VtermScreen screen;
};

// The old text is longer than each new message, so a line that was overwritten but not cleared
// would leave a tail behind. messageLine(3) prints nothing: it clears row 18 and leaves the cursor
// at its start.
TEST_F(ShipScreen, MessageLinesReplaceWhatWasThereInTheirColours) {
  for (int row : {16, 17, 18}) {
    gotoXY(1, row, f.ctx);
    writeText("an old message that was much longer than the new one", f.ctx);
  }
  errorLine("Warp Engine Failure...", f.ctx);
  noticeLine(14, "OUT of FUEL...", f.ctx);
  messageLine(3, f.ctx);
  show();
  EXPECT_EQ(screen.row(16), "Warp Engine Failure...");
  EXPECT_EQ(screen.foregroundOf("Warp Engine"), 12);
  EXPECT_EQ(screen.row(17), "OUT of FUEL...");
  EXPECT_EQ(screen.foregroundOf("OUT of FUEL"), 14);
  EXPECT_EQ(screen.row(18), "");
  EXPECT_EQ(screen.cursorRow(), 18);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

// The message names the state after the switch, so starting from on the first call says OFF. The
// second call must replace it on the same row.
TEST_F(ShipScreen, ToggleMenusSaysWhatItDidAndFlips) {
  f.ctx.menusOn = true;
  toggleMenus(f.ctx);
  show();
  EXPECT_EQ(screen.row(17), "Menus Are Now OFF.");
  EXPECT_FALSE(f.ctx.menusOn);
  toggleMenus(f.ctx);
  show();
  EXPECT_EQ(screen.row(17), "Menus Are Now ON.");
  EXPECT_TRUE(f.ctx.menusOn);
}

// Rows 18 and 24 are the guards on either side: they must survive while 19 to 23 go blank.
TEST_F(ShipScreen, CommandAreaIsBlankedAndTheCursorEndsOnRow23) {
  for (int row = 15; row <= 24; ++row) {
    gotoXY(1, row, f.ctx);
    writeText("menu text " + std::to_string(row), f.ctx);
  }
  clearCommandArea(f.ctx);
  show();
  EXPECT_EQ(screen.row(18), "menu text 18");
  for (int row = 19; row <= 23; ++row) EXPECT_EQ(screen.row(row), "") << row;
  EXPECT_EQ(screen.row(24), "menu text 24");
  EXPECT_EQ(screen.cursorRow(), 23);
}

// The values are chosen to show placement as well as content. Shields at 10 fall in the lowest
// colour band, phasors at 1500 read as 75% of Class 2, and each location number has fewer digits
// than its field, so its right alignment is visible.
TEST_F(ShipScreen, StatusFieldsAndLocationValues) {
  StoreState& store = storeState();
  store.ship.Items[12] = 10;    // shields
  store.ship.Items[17] = 1500;  // phasors
  store.player.Galaxy = 17;
  store.player.Sector = 5;
  store.player.Credits = 10000;
  store.player.Alignment = 10;
  store.player.Experience = 37;
  store.Position = 12;
  drawTitle(f.ctx);
  refreshStatusField(12, f.ctx);
  refreshStatusField(17, f.ctx);
  refreshStatusField(1, f.ctx);  // no field: nothing drawn
  showLocation(f.ctx);
  showCredits(f.ctx);
  show();
  EXPECT_EQ(screen.row(1), "   B B S     V A N T R A    4 4 7 1                  Ver. 2.96");
  EXPECT_EQ(screen.foregroundOf("B B S"), 14);
  EXPECT_EQ(screen.backgroundOf("B B S"), 1);
  EXPECT_EQ(rowFrom(8, 69), "   10");
  EXPECT_EQ(screen.foregroundOf("   10"), 12);
  EXPECT_EQ(rowFrom(9, 67), "Class 2   75%");
  EXPECT_EQ(screen.foregroundOf("   75%"), 11);
  // Galaxy in columns 3-6, sector 13-17, location 22-27.
  EXPECT_EQ(screen.row(14).substr(0, 35), "    17          5        12        ");
  // The credits field starts at column 36, right after the 35 columns checked above, and is 18
  // wide.
  EXPECT_EQ(rowFrom(14, 36).substr(0, 18), "    $10,000       ");
  EXPECT_EQ(screen.foregroundOf("$10,000"), 10);
  EXPECT_EQ(screen.backgroundOf("$10,000"), 7);
}

// The key is passed apart from the rest of its word, so "B" and "oard" join around the closing
// bracket. The opening bracket has colour 12, while the label has the 15 passed in.
TEST_F(ShipScreen, MenuEntriesBracketTheKey) {
  menuEntry("B", "oard Your Vessel", 15, f.ctx);
  show();
  EXPECT_EQ(screen.row(1), "[B]oard Your Vessel");
  EXPECT_EQ(screen.foregroundOf("["), 12);
  EXPECT_EQ(screen.foregroundOf("B]"), 15);
  EXPECT_EQ(screen.foregroundOf("oard"), 15);
}

}  // namespace
}  // namespace vt
