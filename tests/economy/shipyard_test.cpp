// The shipyard: the prices the markup gives, what each line fits to the ship, the daily stock, and the
// purchase loop as the caller sees it.
#include "economy/shipyard.h"

#include "money_fixture.h"

namespace vt {
namespace {

// Serves the tests that use an account, the shared shipyard lines and records on disk; the
// ShipyardPrices tests pass their ship and markup in directly and need no fixture.
class Shipyard : public MoneyFixture {
 protected:
  // Marks each line as in stock and leaves the prices alone. Lines are numbered from 1, so the
  // loop includes kShipyardLines itself.
  void stockAll() {
    for (int n = 1; n <= kShipyardLines; ++n) shipyardLine(n).Available = 1;
  }
};

TEST(ShipyardPrices, ShipClassesAtMarkupTen) {
  const double expected[] = {7700, 92400, 415800, 1232000, 2887500, 5821200};
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(shipClassPrice(n, 10), expected[n - 1]) << "class " << n;
}

TEST(ShipyardPrices, GradesAreOfferedOneUpAndCappedByTheShipClass) {
  // 2970 is three times 990, so a class 4 ship holding it is offered grade 4, one up from 3. The
  // same count on class 1 stops at 3, and class 6 stops at 8 even for 64000.
  struct Case {
    uint16_t count;
    int shipClass;
    int grade;
  } cases[] = {{990, 1, 2}, {0, 1, 2}, {2970, 1, 3}, {2970, 4, 4}, {7920, 6, 8}, {64000, 6, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(offeredGrade(c.count, c.shipClass), c.grade) << c.count << " on class " << c.shipClass;
  ObjectRecord ship;
  ship.Class = 1;
  ship.item(ItemKind::Transporters) = 990;
  EXPECT_DOUBLE_EQ(accessoryPrice(9, ship, 10), 19800);
  ship.item(ItemKind::Transporters) = 2970;
  applyPurchase(9, ship);
  EXPECT_EQ(ship.item(ItemKind::Transporters), 2970);  // capped at class 3
}

TEST(ShipyardPrices, PurchasesChangeTheClassOrOneItem) {
  ObjectRecord ship;
  ship.Class = 4;
  // The strength starts above the new class's 100 to show that a ship purchase replaces it,
  // downwards as well, while the Photons stay aboard.
  ship.Strength = 1500;
  ship.item(ItemKind::Photons) = 77;
  applyPurchase(1, ship);
  EXPECT_EQ(ship.Class, 1);
  EXPECT_EQ(ship.Strength, 100);
  EXPECT_EQ(ship.item(ItemKind::Photons), 77);
  applyPurchase(11, ship);
  EXPECT_EQ(ship.item(ItemKind::ConstructionKits), 1);
  applyPurchase(5, ship);
  EXPECT_EQ(ship.Class, 5);
  EXPECT_EQ(ship.Strength, 3000);
}

TEST_F(Shipyard, ASaleIsPaidAndFittedOnDiskAndRefusalsChangeNothing) {
  setShipyardMarkup(10);
  setAccount(3000000);
  shipyardLine(5) = ShipyardLine{2887500, 1};
  shipyardLine(11) = ShipyardLine{0, 0};
  shipyardLine(6) = ShipyardLine{5821200, 1};
  EXPECT_EQ(buyLine(11), SaleOutcome::OutOfStock);
  EXPECT_EQ(buyLine(6), SaleOutcome::TooDear);
  EXPECT_DOUBLE_EQ(storeState().player.Credits, 3000000);
  EXPECT_EQ(buyLine(5), SaleOutcome::Sold);
  // 3000000 - 2887500 = 112500, charged once in memory and found again in the player file.
  EXPECT_DOUBLE_EQ(storeState().player.Credits, 112500);
  EXPECT_DOUBLE_EQ(playerOnDisk(1).Credits, 112500);
  ObjectRecord ship = shipOnDisk();
  EXPECT_EQ(ship.Class, 5);
  EXPECT_EQ(ship.Strength, 3000);
}

TEST_F(Shipyard, TheScreenListsOffersAndTheLoopBuysUntilAnotherAnswer) {
  setShipyardMarkup(10);
  stockAll();
  shipyardLine(14).Available = 0;  // sold out earlier today
  setAccount(100000);
  f.callerTypes("11\r\r14\r\r6\r\r15\r", 100, 300);
  shipyard(f.ctx);
  std::string seen = f.callerReads();
  EXPECT_NE(seen.find("Welcome to the Galactic ShipYard."), std::string::npos);
  EXPECT_EQ(seen.find("Constitution Class Cruiser"), std::string::npos) << "the ship's own class is listed";
  EXPECT_NE(seen.find("Explorer Class Cruiser"), std::string::npos);
  EXPECT_NE(seen.find("$92,400"), std::string::npos);
  EXPECT_NE(seen.find("Imperial Class Star Cruiser"), std::string::npos);
  EXPECT_NE(seen.find("Class 2 "), std::string::npos);  // nothing fitted: one grade up
  EXPECT_NE(seen.find("Not Available Today"), std::string::npos);
  EXPECT_NE(seen.find("SOLD !!"), std::string::npos);
  EXPECT_NE(seen.find("Nice Try.....But We're Out of Those."), std::string::npos);
  EXPECT_NE(seen.find("You Don't Have enough Credits For that !!"), std::string::npos);
  EXPECT_EQ(storeState().ship.item(ItemKind::ConstructionKits), 1);
  EXPECT_EQ(shipOnDisk().item(ItemKind::ConstructionKits), 1);
  // stockAll sets no price, so the amount paid is taken from the line itself after the visit.
  EXPECT_DOUBLE_EQ(storeState().player.Credits, 100000 - shipyardLine(11).Price);
  EXPECT_EQ(shipyardLine(14).Available, 0);
  EXPECT_FALSE(f.ctx.hangUp);
}

TEST_F(Shipyard, ADisplaySellsOutSomeAccessoriesButNeverAShip) {
  stockAll();
  int soldOut = 0;
  // Stock is filled once before the loop, so thirty visits give the random sell-outs time to show.
  // An empty answer leaves the shop without buying.
  for (int visit = 0; visit < 30; ++visit) {
    f.callerTypes("\r");
    shipyard(f.ctx);
    f.callerReads();
    for (int n = 1; n <= 6; ++n) ASSERT_EQ(shipyardLine(n).Available, 1);
  }
  for (int n = 7; n <= kShipyardLines; ++n) soldOut += shipyardLine(n).Available == 0;
  EXPECT_GT(soldOut, 0);
  // This test sets no markup of its own; the value checked is the one in force after the last
  // visit, and it must lie from 1 to 20.
  EXPECT_GE(shipyardMarkup(), 1);
  EXPECT_LE(shipyardMarkup(), 20);
}

}  // namespace
}  // namespace vt
