/*
 * Draws on the in-memory text screen through its screen calls and reads cells back to check
 * clipping, wrapping, scrolling and line editing. Coordinates start at 1, column before row. Rows
 * 1 to 24 form the scrolling window; row 25 lies outside it and is written directly with
 * screenPutText. Cells, cursor and attribute are shared by all callers, so the fixture resets them
 * before and after each test.
 */
#include "platform/local_screen.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

class LocalScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { resetLocalScreen(); }
  void TearDown() override { resetLocalScreen(); }
};

TEST_F(LocalScreenTest, StartUpFindsColourMemoryAndNoDesqview) {
  detectDesqview();
  findScreenBuffer();
  EXPECT_FALSE(dvPresent());
  EXPECT_EQ(localScreen().dvVersion, 0);
  EXPECT_EQ(localScreen().screenBuffer, 0xB800);
}

TEST_F(LocalScreenTest, ReadBackReturnsWhatWasDrawn) {
  screenSetAttribute(0x1E);
  screenWriteText("Hello");
  EXPECT_EQ(screenChar(1, 1), 'H');
  uint8_t ch = 0, attr = 0;
  screenCell(5, 1, ch, attr);
  EXPECT_EQ(ch, 'o');
  EXPECT_EQ(attr, 0x1E);
  EXPECT_EQ(screenText(2, 4, 1), "ell");
  EXPECT_EQ(screenText(5, 5, 1), "o");
  EXPECT_EQ(screenText(10, 9, 1), "");
  EXPECT_EQ(screenText(79, 200, 1), "  ");  // clipped to the screen
  CellSnapshot cell;
  cell.column = 1;
  cell.row = 1;
  snapshotCell(cell);
  EXPECT_EQ(cell.character, 'H');
  // The attribute 0x1E splits into its low four bits, 14, and the bits above them, 1.
  EXPECT_EQ(cell.foreground, 14);
  EXPECT_EQ(cell.background, 1);
  // Reading never moves the cursor.
  EXPECT_EQ(screenWhereX(), 6);
  EXPECT_EQ(screenWhereY(), 1);
}

TEST_F(LocalScreenTest, OutOfRangeReadsAndWritesAreHarmless) {
  EXPECT_EQ(screenChar(0, 1), 0);
  EXPECT_EQ(screenChar(81, 1), 0);
  EXPECT_EQ(screenChar(1, 26), 0);
  EXPECT_EQ(screenText(1, 80, 0), "");
  screenPut(0, 0, 'X', 7);
  screenPut(81, 25, 'X', 7);
  // Only columns 79 and 80 are left, so "ab" is stored and the rest is cut; a direct write does
  // not wrap to another row.
  screenPutText(79, 25, "abcdef", 0x4F);
  EXPECT_EQ(screenText(79, 80, 25), "ab");
}

TEST_F(LocalScreenTest, WindowScrollsWithoutTouchingTheStatusLine) {
  screenPutText(1, 25, "status", 0x70);
  screenWriteText("top");
  screenGotoXY(1, 24);
  // Row 24 is the last of the window, so the line feed scrolls it by one: "bottom" moves to row 23
  // and row 1 is lost.
  screenWriteText("bottom\r\n");
  EXPECT_EQ(screenText(1, 6, 23), "bottom");
  EXPECT_EQ(screenText(1, 3, 1), "   ");  // "top" scrolled away
  EXPECT_EQ(screenText(1, 6, 25), "status");
  EXPECT_EQ(screenWhereY(), 24);
  // A cursor position outside the window is ignored.
  screenGotoXY(5, 25);
  EXPECT_EQ(screenWhereY(), 24);
  EXPECT_EQ(screenWhereX(), 1);
}

TEST_F(LocalScreenTest, WritingTheLastColumnWraps) {
  screenGotoXY(80, 3);
  screenWriteText("ab");
  EXPECT_EQ(screenChar(80, 3), 'a');
  EXPECT_EQ(screenChar(1, 4), 'b');
}

TEST_F(LocalScreenTest, LineOperations) {
  // Row r gets the r-th letter: 'C' in row 3, 'D' in row 4, 'X' in row 24. Deleting row 3
  // therefore brings 'D' to row 3 and 'X' to row 23.
  for (int r = 1; r <= 24; ++r) screenPutText(1, r, std::string(1, static_cast<char>('A' + r - 1)), 7);
  screenGotoXY(1, 3);
  screenDeleteLine();
  EXPECT_EQ(screenChar(1, 3), 'D');
  EXPECT_EQ(screenChar(1, 23), 'X');
  EXPECT_EQ(screenChar(1, 24), ' ');
  screenInsertLine();
  EXPECT_EQ(screenChar(1, 3), ' ');
  EXPECT_EQ(screenChar(1, 4), 'D');
  screenGotoXY(1, 5);
  // Set before the clearing calls because cleared cells take the current attribute, which the last
  // check reads from the middle of the screen.
  screenSetAttribute(0x17);
  screenWriteText("abcdef");
  screenGotoXY(3, 5);
  screenClearToEndOfLine();
  EXPECT_EQ(screenText(1, 6, 5), "ab    ");
  EXPECT_EQ(screenWhereX(), 3);
  screenClearWindow();
  EXPECT_EQ(screenWhereX(), 1);
  EXPECT_EQ(screenWhereY(), 1);
  uint8_t ch, attr;
  screenCell(40, 12, ch, attr);
  EXPECT_EQ(ch, ' ');
  EXPECT_EQ(attr, 0x17);
}

TEST_F(LocalScreenTest, ResetReturnsToPowerOn) {
  screenWriteText("x");
  screenSetAttribute(0x4F);
  uint64_t before = localScreen().generation;
  resetLocalScreen();
  EXPECT_EQ(screenChar(1, 1), ' ');
  EXPECT_EQ(screenAttribute(), kDefaultAttribute);
  EXPECT_EQ(screenWhereX(), 1);
  // A reset counts as a change: the generation goes on rising and does not start again.
  EXPECT_GT(localScreen().generation, before);
}

}  // namespace
}  // namespace vt
