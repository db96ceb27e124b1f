/*
 * Checks the shell's small rules by direct calls, without a terminal, a game directory or a
 * running door. The cases cover status and credit formatting, radar positions, name prompts, loss
 * codes, seating, the tax draw, menu letters and colour sequences. Many inputs sit on both sides
 * of a limit, so a boundary moved by one shows up as a failure. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "console/colour_text.h"
#include "shell/login.h"
#include "shell/main_menu.h"
#include "shell/name_prompts.h"
#include "shell/ship_loop.h"
#include "console/ship_screen.h"

namespace vt {
namespace {

// Each band includes its upper edge: 10 is still colour 12 and 11 is already 14, with the same
// step at 40/41 and 80/81.
TEST(StatusValues, AmountColourBands) {
  struct Case {
    uint16_t value;
    int colour;
  } cases[] = {{0, 12}, {10, 12}, {11, 14}, {40, 14}, {41, 11}, {80, 11}, {81, 10}, {64000, 10}};
  for (const Case& c : cases) EXPECT_EQ(amountColour(c.value), c.colour) << c.value;
}

TEST(StatusValues, FieldsSitWhereTheConsoleLabelsThem) {
  EXPECT_EQ(statusField(5).column, 69);
  EXPECT_EQ(statusField(5).row, 4);
  EXPECT_EQ(statusField(12).row, 8);
  EXPECT_EQ(statusField(17).column, 67);
  EXPECT_EQ(statusField(18).row, 11);
  EXPECT_EQ(statusField(1).column, 0);  // crew has no field
  EXPECT_EQ(statusText(1, 5), "");
}

// The number is padded on the left to five columns, so 10 gets three blanks and 3 gets four.
TEST(StatusValues, AmountsAreRightAlignedInTheirColour) {
  EXPECT_EQ(statusText(12, 10), colourCode(12) + "   10");
  EXPECT_EQ(statusText(12, 11), colourCode(14) + "   11");
  EXPECT_EQ(statusText(12, 81), colourCode(10) + "   81");
  EXPECT_EQ(statusText(19, 3), colourCode(11) + "    3");  // hyper-drives: always cyan
}

// The percentage is of the class's full thousands: 1500 is Class 2, and 1500 of 2000 gives 75%.
// The percentage takes the same colour bands as an amount, so 99 is 10, 75 is 11 and 2 is 12.
TEST(StatusValues, GradeFormGivesClassAndPercent) {
  EXPECT_EQ(statusText(17, 990), colourCode(15) + "Class 1" + colourCode(10) + "   99%");
  EXPECT_EQ(statusText(17, 1500), colourCode(15) + "Class 2" + colourCode(11) + "   75%");
  EXPECT_EQ(statusText(16, 20), colourCode(15) + "Class 1" + colourCode(12) + "    2%");
}

// "$10,000" leaves 11 of 18 columns. Three rounds of one blank in front and two behind use nine,
// and the last two go one to each side, giving 4 in front and 7 behind.
TEST(LocationValues, CreditsAreCentredInEighteenColumns) {
  // A blank in front and two behind, in turn, until the field is full.
  EXPECT_EQ(creditsField(10000), "    $10,000       ");
  EXPECT_EQ(creditsField(0), "      $0          ");
  EXPECT_EQ(creditsField(-10), "     $-10         ");
  // Wider than the field: sent as it is.
  EXPECT_EQ(creditsField(1e17), "$100000000000000000");
}

// Twelve cells make a row, starting at column 38, row 5. Cell 48 is the last of the fourth row:
// column 38 + 11 = 49, row 5 + 3 = 8.
TEST(Radar, CellsMapRowByRowAndOthersGoHome) {
  EXPECT_EQ(radarCell(1).column, 38);
  EXPECT_EQ(radarCell(1).row, 5);
  EXPECT_EQ(radarCell(12).column, 49);
  EXPECT_EQ(radarCell(13).row, 6);
  EXPECT_EQ(radarCell(48).column, 49);
  EXPECT_EQ(radarCell(48).row, 8);
  for (int n : {0, 49, -3}) {
    EXPECT_EQ(radarCell(n).column, 1);
    EXPECT_EQ(radarCell(n).row, 1);
  }
}

// Stored names are padded to 25 characters. A blank answer keeps the old name; without one the
// alias falls back to the user name and the ship to a fixed default. Typed names get a capital on
// each word and lower case after it.
TEST(NamePrompts, EmptyAnswersKeepOrDefaultTheName) {
  std::string user = "John Smith" + std::string(15, ' ');
  EXPECT_EQ(aliasFromAnswer("", "", user), user);
  EXPECT_EQ(aliasFromAnswer(" ", "", user), user);
  EXPECT_EQ(aliasFromAnswer("", "Old Alias", user), "Old Alias" + std::string(16, ' '));
  EXPECT_EQ(aliasFromAnswer("captain JACK", "Old Alias", user), "Captain Jack" + std::string(13, ' '));
  EXPECT_EQ(shipNameFromAnswer("", ""), "Rossinante`" + std::string(14, ' '));
  EXPECT_EQ(shipNameFromAnswer("", "Enterprise"), "Enterprise" + std::string(15, ' '));
  EXPECT_EQ(shipNameFromAnswer("defiant", "Enterprise"), "Defiant" + std::string(18, ' '));
}

TEST(NamePrompts, ControlCharactersNeverReachAStoredName) {
  std::string user = "John Smith" + std::string(15, ' ');
  std::string alias = aliasFromAnswer("Bad\x1b[2J\x07One", "", user);
  std::string ship = shipNameFromAnswer("\x1b" "Ship\x0c", "");
  for (const std::string& s : {alias, ship})
    for (unsigned char c : s) EXPECT_GE(c, 32) << s;
  // A user name from the drop file is cleaned the same way when it becomes the alias.
  for (unsigned char c : aliasFromAnswer("", "", "Evil\x1b[5mUser")) EXPECT_GE(c, 32);
}

// 1007 is a theft by slot 7, and plain 7 is a loss to slot 7 without theft. 1000 and 1101 still
// count as thefts, but 0 and 101 lie outside slots 1 to 100, so the culprit is 0.
TEST(Login, LossCodesNameTheCulpritOnlyForRealSlots) {
  struct Case {
    uint16_t code;
    bool stolen;
    int culprit;
  } cases[] = {{1007, true, 7}, {7, false, 7}, {100, false, 100}, {2000, false, 0},
               {0, false, 0}, {1000, true, 0}, {1101, true, 0}, {500, false, 0}};
  for (const Case& c : cases) {
    ShipLoss loss = shipLossFromCode(c.code);
    EXPECT_EQ(loss.stolen, c.stolen) << c.code;
    EXPECT_EQ(loss.culprit, c.culprit) << c.code;
  }
}

// The first argument is a free slot, or 0 for none. With none, the stranger goes one past the
// count, 42 giving 43, until 100 seats are taken and the slot comes back as 0.
TEST(Login, StrangersAreSeatedAndTheCountCoversEverySeat) {
  EXPECT_EQ(seatForStranger(1, 0).slot, 1);
  EXPECT_EQ(seatForStranger(1, 0).count, 1);
  EXPECT_EQ(seatForStranger(3, 10).slot, 3);   // a purged slot inside the count
  EXPECT_EQ(seatForStranger(3, 10).count, 10);
  EXPECT_EQ(seatForStranger(50, 10).count, 50);  // beyond the count: the count reaches it
  EXPECT_EQ(seatForStranger(0, 100).slot, 0);    // full
  EXPECT_EQ(seatForStranger(0, 42).slot, 43);
}

// Fixed draws make the outcome certain: 0.99 brings a fine and 0.5 does not.
double alwaysHigh() { return 0.99; }
double alwaysLow() { return 0.5; }
double neverCalled() {
  ADD_FAILURE() << "the draw is not needed above a billion";
  return 0;
}

// value_or(-1) keeps "no fine" apart from a fine of zero, which the empty-pockets case depends on.
TEST(TaxInspector, FinesATenthAboveABillionOrOnARareDraw) {
  EXPECT_DOUBLE_EQ(taxFine(2e9, neverCalled).value_or(-1), 2e8);
  EXPECT_DOUBLE_EQ(taxFine(2000, alwaysHigh).value_or(-1), 200);
  EXPECT_FALSE(taxFine(2000, alwaysLow));
  EXPECT_FALSE(taxFine(1e9, alwaysLow));  // exactly a billion is not above it
  // A player caught with empty pockets still gets the BUSTED screen, with a $0 fine.
  EXPECT_DOUBLE_EQ(taxFine(0, alwaysHigh).value_or(-1), 0);
}

TEST(ShipLoop, UnknownLettersLeadToNavigation) {
  for (uint8_t m : {'N', 'C', 'W', 'T', 'M'}) EXPECT_EQ(nextShipMenu(m), m);
  for (uint8_t m : {'X', 'Q', 'n', '1'}) EXPECT_EQ(nextShipMenu(m), 'N');
}

// PC colours hold blue in bit 0 and red in bit 2, the reverse of SGR. So 12, which is 8 + 4,
// becomes bold plus 31, and background 1 becomes 44. The leading 0 clears earlier attributes, so
// bold does not carry over into a dark colour.
TEST(ColourText, PcColoursBecomeSgr) {
  EXPECT_EQ(colourCode(12), "\x1b[0;1;31m");
  EXPECT_EQ(colourCode(3), "\x1b[0;36m");
  EXPECT_EQ(colourCode(0, 7), "\x1b[0;30;47m");
  EXPECT_EQ(colourCode(14, 1), "\x1b[0;1;33;44m");
}

}  // namespace
}  // namespace vt
