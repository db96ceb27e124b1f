// Prices, limits and the trades at ports and starbases: what the caller is asked, what both sides of a
// booking hold afterwards in memory and on disk, and the bookings another node's changes overtake.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/trade.h"
#include "economy/trade_booking.h"
#include "economy/trade_price.h"
#include "economy_fixture.h"
#include "store/player_file.h"

namespace vt {
namespace {

// The price is item base * tax / 100 + base, rounded after each step. Computing it in plain
// doubles would give values that differ in the last places, so the expected fractions are written
// as an integer over a power of two.
TEST(TradePrice, TaxRaisedBasePriceInSixByteReals) {
  struct Case {
    int item;
    uint16_t tax;
    double expected;  // worked out by hand: each step rounded to the real's 40 significant bits
  } cases[] = {
      {7, 10, 2200.0},                                  // Photons: 2000 * 10 / 100 + 2000
      {5, 7, std::ldexp(735298401075.0, -37)},          // Fuel: 0.35 rounds to 769658139443 / 2^41
      {1, 1, std::ldexp(347033357517.0, -35)},          // Crew: 0.1 + 10 in reals, not 10.1
      {6, 3, 25.75},                                    // Life Supports
      {12, 33, 66.5},                                   // Shields
      {9, 40, 7000.0},                                  // ShockWaves at the highest player tax
      {13, 0, 1.0},                                     // no tax set: the base price
  };
  for (const Case& c : cases) {
    ObjectRecord h;
    // A fresh record has every other item at zero, so the tax rate is the one input that differs.
    // Shields at tax 33: 50 * 33 / 100 = 16.5, and 16.5 + 50 = 66.5.
    h.item(ItemKind::TaxRate) = c.tax;
    EXPECT_EQ(tradePrice(h, c.item), c.expected) << "item " << c.item << " tax " << c.tax;
  }
  ObjectRecord fuel;
  fuel.item(ItemKind::TaxRate) = 7;
  // 5.35 * 2^37 is 735298401075.2, and a 40-bit significand keeps 735298401075. The price is
  // therefore slightly below the double, and an exact comparison must tell them apart.
  EXPECT_NE(tradePrice(fuel, 5), 5.35);  // not the double nearest 5.35
}

// The arguments of purchaseLimit are the stock, the account, the price and the count already held.
// The result is the tightest of stock, account / price and the room left below 64000. It is not
// rounded here: 150 / 100 stays 1.5, and the purchase screen does the rounding.
TEST(TradeLimits, PurchaseAndSaleMaximum) {
  EXPECT_EQ(purchaseLimit(500, 150, 100, 0), 1.5);        // the account pays for 1.5
  EXPECT_EQ(purchaseLimit(20, 1e6, 100, 0), 20);          // the stock
  EXPECT_EQ(purchaseLimit(500, 0, 100, 0), 0);            // no money
  // The quotient keeps its sign, -10 / 100 = -0.1, so a caller of purchaseLimit has to treat
  // negative results like zero.
  EXPECT_EQ(purchaseLimit(500, -10, 100, 0), -0.1);       // a debt: nothing to buy
  EXPECT_EQ(purchaseLimit(500, 1e6, 100, 64000), 0);      // a full hold
  EXPECT_EQ(purchaseLimit(500, 1e6, 100, 63990), 10);     // the room left
  // 500000 / 5000 = 100 caps the sale although 300 are held. With exactly 100 held, both limits
  // agree.
  EXPECT_EQ(saleLimit(300, 5000), 100);                   // 500,000 credits' worth
  EXPECT_EQ(saleLimit(100, 5000), 100);
  EXPECT_EQ(saleLimit(0, 5000), 0);
}

TEST(TradeBookingRules, WhatAPurchaseAndASaleDoToTheHolding) {
  testing::TestEnv env;
  ObjectRecord h;
  h.item(ItemKind::Guards) = 40;
  h.item(ItemKind::FuelUnits) = 100;
  h.item(ItemKind::StormTroopers) = 200;
  // The price is rounded before it is multiplied: 60.5 becomes 61, and 61 * 30 = 1830. Rounding
  // the total instead would give 1815.
  applyPurchaseToHolding(h, toInt(ItemKind::Guards), 60.5, 30);
  EXPECT_EQ(h.item(ItemKind::Guards), 40);  // sold from the garrison, never runs out
  EXPECT_EQ(h.item(ItemKind::StormTroopers), 200);  // 200 or more gain none
  EXPECT_EQ(h.item(ItemKind::Credits), 61 * 30);    // the rounded price
  // Revenue rises by a flat 200 per booking, whatever the quantity or price, and Strength by 1.
  // The second purchase below brings Revenue to 400.
  EXPECT_EQ(h.item(ItemKind::Revenue), 200);
  EXPECT_EQ(h.Strength, 1);
  applyPurchaseToHolding(h, toInt(ItemKind::FuelUnits), 5, 30);
  EXPECT_EQ(h.item(ItemKind::FuelUnits), 70);
  EXPECT_EQ(h.item(ItemKind::Revenue), 400);

  // The troops gained are drawn at random, so the range is checked over twenty seeds. Starting at
  // 150, below the 200 where the gain stops, the holding may end anywhere from 150 to 349, a gain
  // of 0 to 199.
  for (int seed = 0; seed < 20; ++seed) {
    env.seedRandom(seed);
    ObjectRecord p;
    p.item(ItemKind::StormTroopers) = 150;
    applySaleToHolding(p, toInt(ItemKind::ShockWaves), 3);
    EXPECT_GE(p.item(ItemKind::StormTroopers), 150);
    EXPECT_LE(p.item(ItemKind::StormTroopers), 349);
    EXPECT_EQ(p.item(ItemKind::ShockWaves), 3);
    EXPECT_EQ(p.item(ItemKind::Credits), 0);  // a port pays out of nothing
    EXPECT_EQ(p.item(ItemKind::Revenue), 200);
  }
}

class Trade : public EconomyFixture {};

TEST_F(Trade, BuyingPhotonsAtAStarbaseBooksBothSidesAtOnce) {
  ObjectRecord f;
  f.item(ItemKind::Photons) = 10;
  f.item(ItemKind::TaxRate) = 10;
  // With 500 troops the starbase is past the limit for random reinforcements, so this booking has
  // no chance element.
  f.item(ItemKind::StormTroopers) = 500;
  f.Strength = 7;
  viewHolding(ObjectKind::Starbase, owner::kKlingons, f);
  // Two yes answers come before the amount, here 2, and the last return follows the finished
  // transaction.
  link.callerTypes("yy2\r\r");
  buyItems(link.ctx);
  const std::string out = shown();
  EXPECT_NE(out.find("Buying Items."), std::string::npos);
  EXPECT_NE(out.find("Buy Our Photons For "), std::string::npos);
  EXPECT_NE(out.find("$2,200"), std::string::npos);
  // The account sets the limit, not the stock of 10: 10000 / 2200 is about 4.55, which the prompt
  // shows rounded as 5.
  EXPECT_NE(out.find("How Many Do You Want to Buy ? (M=Max) [0 - 5] "), std::string::npos);
  EXPECT_NE(out.find("Transaction Complete."), std::string::npos);

  const StoreState& st = storeState();
  EXPECT_EQ(st.player.Credits, 10000 - 4400);
  EXPECT_EQ(st.ship.item(ItemKind::Photons), 2);
  EXPECT_TRUE(wasRecentlyTraded(toInt(ItemKind::Photons)));
  EXPECT_EQ(st.object.item(ItemKind::LastOneHere), 1);
  // Both sides are on disk before the caller leaves.
  const ObjectRecord base = onDisk(ObjectKind::Starbase);
  // Read from the files, not from storeState: 10 - 2 Photons are left and 2 * 2200 = 4400 credits
  // came in. Starbase, ship and player must agree without any later save.
  EXPECT_EQ(base.item(ItemKind::Photons), 8);
  EXPECT_EQ(base.item(ItemKind::Credits), 4400);
  EXPECT_EQ(base.item(ItemKind::Revenue), 200);
  EXPECT_EQ(base.Strength, 8);
  EXPECT_EQ(onDisk(ObjectKind::Ship).item(ItemKind::Photons), 2);
  EXPECT_EQ(playerOnDisk().Credits, 5600);
}

TEST_F(Trade, MaximumBuysWhatTheAccountPaysForAndTheHoldReceivesRounded) {
  ObjectRecord f;
  f.item(ItemKind::Shields) = 500;
  f.item(ItemKind::TaxRate) = 100;  // 50 + 50: price 100
  viewHolding(ObjectKind::Starbase, owner::kKlingons, f);
  storeState().player.Credits = 150;
  storeState().ship.item(ItemKind::Shields) = 100;
  // M takes the unrounded limit of 150 / 100 = 1.5. The prompt shows 2, the account pays 1.5 * 100
  // = 150 and drops to 0, and the hold goes from 100 to 102.
  link.callerTypes("yyM\r\r");
  buyItems(link.ctx);
  EXPECT_NE(shown().find("[0 - 2] "), std::string::npos);
  EXPECT_EQ(storeState().player.Credits, 0);
  EXPECT_EQ(storeState().ship.item(ItemKind::Shields), 102);
  // The sale leaves the starbase's 500 Shields as they were, as happens with Guards in the booking
  // rules above.
  EXPECT_EQ(onDisk(ObjectKind::Starbase).item(ItemKind::Shields), 500);
}

TEST_F(Trade, RefusalsAndAHangUpBookNothing) {
  ObjectRecord f;
  f.item(ItemKind::FuelUnits) = 100;
  viewHolding(ObjectKind::Starbase, owner::kKlingons, f);
  // Each string stops at another point: quitting at the first offer, a no at the second question,
  // an amount of zero, and a letter that is no amount.
  for (const char* keys : {"q", "yn", "yy0\r", "yyx\r"}) {
    link.callerTypes(keys);
    buyItems(link.ctx);
  }
  // The amount has no return behind it when the line drops, so the digit 5 must not be taken as an
  // order.
  link.callerTypes("yy5");
  link.callerHangsUp();
  buyItems(link.ctx);
  EXPECT_EQ(storeState().player.Credits, 10000);
  EXPECT_EQ(storeState().ship.item(ItemKind::FuelUnits), 0);
  EXPECT_EQ(onDisk(ObjectKind::Starbase).item(ItemKind::FuelUnits), 100);
  // Every booking adds 200 to Revenue, which makes an untouched 0 good evidence that nothing was
  // booked at all.
  EXPECT_EQ(onDisk(ObjectKind::Starbase).item(ItemKind::Revenue), 0);
}

TEST_F(Trade, NothingToBuyOrSell) {
  viewHolding(ObjectKind::Starbase, owner::kKlingons);
  buyItems(link.ctx);
  EXPECT_NE(shown().find("There is Nothing Here to Buy."), std::string::npos);
  viewHolding(ObjectKind::Port, owner::kKlingons);
  sellItems(link.ctx);
  EXPECT_NE(shown().find("You Have Nothing to sell."), std::string::npos);
  // The visit is recorded on the holding even when there was nothing to trade.
  EXPECT_EQ(storeState().object.item(ItemKind::LastOneHere), 1);
}

TEST_F(Trade, SellingShockWavesIsHeldTo500000CreditsWorth) {
  ObjectRecord f;
  // Without tax a ShockWave sells at its base price of 5000, so M is held to 500000 / 5000 = 100
  // of the 300 aboard. The account then ends at 10000 + 500000.
  f.item(ItemKind::TaxRate) = 0;
  viewHolding(ObjectKind::Port, owner::kFerrengi, f);
  storeState().ship.item(ItemKind::ShockWaves) = 300;
  link.callerTypes("yyM\r\r");
  sellItems(link.ctx);
  EXPECT_NE(shown().find("How Many Do You Want to Sell  ? (M=Max) [0 - 100] "), std::string::npos);
  EXPECT_EQ(storeState().player.Credits, 510000);
  EXPECT_EQ(storeState().ship.item(ItemKind::ShockWaves), 200);
  // Selling does not put the item on the recently traded list; buying does, as the Photons test
  // shows.
  EXPECT_FALSE(wasRecentlyTraded(toInt(ItemKind::ShockWaves)));
  const ObjectRecord port = onDisk(ObjectKind::Port);
  EXPECT_EQ(port.item(ItemKind::ShockWaves), 100);
  EXPECT_EQ(port.item(ItemKind::Revenue), 200);
  EXPECT_EQ(port.item(ItemKind::Credits), 0);
  EXPECT_EQ(port.Strength, 1);
  EXPECT_EQ(playerOnDisk().Credits, 510000);
}

TEST_F(Trade, AnotherNodeOvertakesTheBooking) {
  ObjectRecord f;
  f.item(ItemKind::FuelUnits) = 100;
  f.item(ItemKind::Revenue) = 1000;
  viewHolding(ObjectKind::Starbase, owner::kKlingons, f);
  // Another node bought 90 and then traded more: this node's copy still shows 100.
  ObjectRecord other = f;
  // f carries no name, number or owner of its own, so the copy needs them filled in before it can
  // stand for record 1. The owner matters most, since a changed owner makes a booking fail.
  other.Name = "Outpost";
  other.RecordNo = 1;
  other.Owner = owner::kKlingons;
  other.item(ItemKind::FuelUnits) = 10;
  other.item(ItemKind::Revenue) = 1400;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Starbase, other).ok());
  // bookPurchase changes q to the quantity it really booked, so a caller must use q afterwards and
  // not the amount first asked for.
  double q = 30;
  EXPECT_EQ(bookPurchase(toInt(ItemKind::FuelUnits), 5, q), Booking::Booked);
  EXPECT_EQ(q, 10);  // only what is left
  EXPECT_EQ(onDisk(ObjectKind::Starbase).item(ItemKind::FuelUnits), 0);
  // The booking adds its 200 to the 1400 on disk. Working from this node's old copy would give
  // 1200 and lose the other node's trades.
  EXPECT_EQ(onDisk(ObjectKind::Starbase).item(ItemKind::Revenue), 1600);  // both nodes' trades
  EXPECT_EQ(storeState().ship.item(ItemKind::FuelUnits), 10);
  // The charge follows the reduced quantity: 10 * 5 = 50, not 30 * 5.
  EXPECT_EQ(storeState().player.Credits, 9950);

  q = 5;
  EXPECT_EQ(bookPurchase(toInt(ItemKind::FuelUnits), 5, q), Booking::NothingLeft);
  EXPECT_EQ(storeState().player.Credits, 9950);

  // Captured meanwhile: nothing is booked, and the screen's copy becomes the captor's.
  other = onDisk(ObjectKind::Starbase);
  // The owner on disk now differs from the one in memory. bookSale has to notice this before it
  // touches ship, account or holding.
  other.Owner = 9;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Starbase, other).ok());
  EXPECT_EQ(bookSale(toInt(ItemKind::FuelUnits), 5, 5), Booking::Gone);
  EXPECT_EQ(storeState().ship.item(ItemKind::FuelUnits), 10);
  EXPECT_EQ(storeState().object.Owner, 9);
  EXPECT_EQ(onDisk(ObjectKind::Starbase).item(ItemKind::FuelUnits), 0);
}

TEST_F(Trade, ABoughtItemIsNotOfferedAgainUntilTheMinuteTurns) {
  ObjectRecord f;
  f.item(ItemKind::Photons) = 10;
  f.item(ItemKind::FuelUnits) = 10;
  viewHolding(ObjectKind::Starbase, owner::kKlingons, f);
  // Fuel Units are offered before Photons, so the n answers the fuel and the rest of the keys
  // apply to the Photons.
  link.callerTypes("nyy1\r\r");  // refuses fuel, buys a photon
  buyItems(link.ctx);
  ASSERT_EQ(storeState().ship.item(ItemKind::Photons), 1);
  shown();
  // The first visit's text names Photons too and has to be dropped before the second visit is
  // searched.
  sent.clear();
  link.callerTypes("q");
  buyItems(link.ctx);
  const std::string out = shown();
  EXPECT_NE(out.find("Fuel Units"), std::string::npos);
  EXPECT_EQ(out.find("Photons"), std::string::npos);
}

}  // namespace
}  // namespace vt
