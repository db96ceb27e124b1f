// The names of the objects the maintenance run builds, and its re-supply of an object's stock.
#include <gtest/gtest.h>

#include <cctype>

#include "event/object_names.h"
#include "event/resupply.h"
#include "scripted_random.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedRandomEnv;
using testing::TestEnv;

struct NameCase {
  int n;
  NameSet set;
  std::vector<uint32_t> draws;  // front, middle, extra first syllable, then the suffix draws
  const char* name;
};

TEST(ObjectNames, SyllablesChosenByNumberAndDraws) {
  const NameCase cases[] = {
      // 7 works as 510: first A[10] "ant", core A[51 mod 25 = 1] "sag".
      {7, NameSet::A, {51, 0, 0, 0, 0, 0}, "Antsag"},
      {7, NameSet::A, {50, 0, 0, 0, 0, 0}, "Sagant"},
      // The middle syllable (510 mod 11 + 1 = 5th: "ina") and the cut to 8 characters.
      {7, NameSet::A, {51, 7, 0, 0, 0, 0}, "Antinasa"},
      // The extra first syllable first A[5] "ian" after the core; a suffix is cut at 8 as well.
      {7, NameSet::A, {50, 0, 48, 0, 0, 0}, "Sagianan"},
      {7, NameSet::B, {51, 0, 0, 99}, "Lopihoo "},
      // 500 and above are used as they are: 600 -> first B[0] "nus", core B[60 mod 25 = 10] "jup".
      {600, NameSet::B, {51, 0, 0, 0, 991}, "Nusjup I"},
      {600, NameSet::B, {51, 0, 0, 0, 990, 9991}, "Nusjup I"},  // " III" cut to 8
      {600, NameSet::A, {51, 0, 0, 0, 990, 9990}, "Trisost"},
  };
  for (const NameCase& c : cases) {
    TestEnv t;
    ScriptedRandomEnv e(t);
    e.draws.assign(c.draws.begin(), c.draws.end());
    EXPECT_EQ(makeObjectName(c.n, c.set), c.name) << c.n;
    EXPECT_TRUE(e.draws.empty()) << c.name;
  }
}

TEST(ObjectNames, NeverLongerThanEightAndCapitalised) {
  TestEnv t;
  for (int n = 0; n < 3000; ++n) {
    std::string name = makeObjectName(n, n % 2 ? NameSet::A : NameSet::B);
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), 8u) << name;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
  }
}

TEST(Resupply, RefillFillsOnlyEmptyStockWithinRanges) {
  TestEnv t;
  for (int round = 0; round < 200; ++round) {
    ItemArray items{};
    items[2] = 7;
    items[16] = 0;
    refillEmptyItems(items);
    EXPECT_EQ(items[2], 7);
    EXPECT_LT(items[1], 500);
    EXPECT_GE(items[5], 300);
    EXPECT_LT(items[5], 800);
    EXPECT_LT(items[13], 3000);
    EXPECT_LT(items[14], 30);
    for (int i : {8, 10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(items[i], 0) << i;
  }
}

TEST(Resupply, GrowthIsHeldAt64000) {
  TestEnv t;
  ScriptedRandomEnv e(t);
  e.draws = {49, 49, 9, 49, 19};
  ItemArray items{};
  items[13] = 63990;
  items[15] = 10;
  items[3] = 64000;
  growItems(items);
  EXPECT_EQ(items[13], 64000);
  EXPECT_EQ(items[15], 59);
  EXPECT_EQ(items[3], 64000);
  EXPECT_EQ(items[1], 49);
  EXPECT_EQ(items[2], 19);
  EXPECT_EQ(e.ranges, (std::vector<uint32_t>{50, 50, 10, 50, 20}));
}

ObjectRecord withOwner(int owner, uint16_t strength) {
  ObjectRecord r;
  r.RecordNo = 1;
  r.Owner = static_cast<OwnerCode>(owner);
  r.Strength = strength;
  r.item(ItemKind::WarpEngines) = 99;
  r.item(ItemKind::Phasors) = 100;
  return r;
}

TEST(Resupply, ComputerShipsGetSystemsAndStrengthWithoutLosingAny) {
  TestEnv t;
  ObjectRecord weak = withOwner(-3, 10);
  resupplyObject(ObjectKind::Ship, weak);
  EXPECT_GE(weak.item(ItemKind::WarpEngines), 200);  // below 100: rebuilt
  EXPECT_EQ(weak.item(ItemKind::Phasors), 100);      // 100 is not low
  EXPECT_GE(weak.item(ItemKind::Transporters), 300);
  EXPECT_EQ(weak.Strength, 11);

  for (uint16_t strong : {5000, 12000, 59999, 60000}) {
    ObjectRecord r = withOwner(0, strong);
    resupplyObject(ObjectKind::Ship, r);
    EXPECT_EQ(r.Strength, strong);
  }
}

TEST(Resupply, PlayersHoldingsGrowButTheirShipsGetNoSystems) {
  TestEnv t;
  ObjectRecord ship = withOwner(4, 10);
  resupplyObject(ObjectKind::Ship, ship);
  EXPECT_EQ(ship.item(ItemKind::WarpEngines), 99);
  EXPECT_EQ(ship.Strength, 10);
  EXPECT_EQ(ship.item(ItemKind::FuelUnits), 0);  // no refill for a player's ship

  ObjectRecord base = withOwner(4, 10);
  base.item(ItemKind::Photons) = 1;
  resupplyObject(ObjectKind::Starbase, base);
  EXPECT_GE(base.item(ItemKind::FuelUnits), 300);  // refilled
  EXPECT_EQ(base.item(ItemKind::Photons), 1);
}

}  // namespace
}  // namespace vt
