// A planet's daily yield and the commands of the planet menu and the holding commands, on a planet on
// the viewscreen of a remote caller.
#include <gtest/gtest.h>

#include "door/text_format.h"
#include "economy/build_holding.h"
#include "economy/holding_commands.h"
#include "economy/planet_menu.h"
#include "economy/planet_yield.h"
#include "economy_fixture.h"
#include "store/galaxy_map.h"
#include "store/news.h"

namespace vt {
namespace {

// Checks what a planet earns and what its owner can do with it. The revenue sum is called directly
// with planets built by planetWith; most other tests put a planet in record 1 and on the
// viewscreen with viewHolding, queue the keys, run a command and read the record back from disk.
// That order matters, as the commands work on the store's current object, and keys are queued
// first because a command does not return until its pauses are answered.
ObjectRecord planetWith(uint16_t strength, uint8_t type, uint16_t crew, uint16_t guards, uint16_t life, uint16_t cokes) {
  ObjectRecord p;
  p.Strength = strength;
  p.Class = type;
  p.item(ItemKind::CrewMembers) = crew;
  p.item(ItemKind::Guards) = guards;
  p.item(ItemKind::LifeSupports) = life;
  p.item(ItemKind::SpaceCokes) = cokes;
  return p;
}

TEST(PlanetRevenue, SixteenBitArithmetic) {
  // With production, Strength times the rate is held to 16 bits and then 50 is added: 10 * 11 =
  // 110 makes 160. The addition comes after the wrap, and without production nothing wraps.
  struct Case {
    ObjectRecord planet;
    uint32_t revenue;
  } cases[] = {
      {planetWith(10, 1, 50, 50, 50, 0), 160},           // rate 11: 10 * 11 + 50
      {planetWith(300, 2, 0, 0, 0, 40), 25714},         // rate 304: 91,200 mod 65,536 + 50
      {planetWith(40, 0, 900, 900, 900, 900), 50},       // no production: Strength + 10
      {planetWith(65535, 0, 0, 0, 0, 0), 65545},         // the sum is not held to 16 bits
      {planetWith(5000, 3, 0, 0, 0, 0), 30834},          // 25,000,000 mod 65,536 = 30,784
      {planetWith(65530, 1, 0, 0, 0, 0), 30834},         // Strength counts at most 5000
  };
  for (const Case& c : cases) EXPECT_EQ(planetRevenue(c.planet), c.revenue) << c.planet.Strength;
}

class Planet : public EconomyFixture {};

TEST_F(Planet, DailyYieldPaysGrowsAndProduces) {
  ObjectRecord p = planetWith(10, 1, 50, 50, 50, 0);
  p.RecordNo = 4;
  p.Name = "Vulcan Prime";
  p.Owner = owner::objectiveHeldBy(1);
  // Both are counters the call adds to; this planet is a prime objective, which brings keys to 1.
  uint8_t lines = 0, keys = 0;
  dailyPlanetYield(p, lines, keys, link.ctx);
  const std::string out = shown();
  EXPECT_NE(out.find("#4"), std::string::npos);
  EXPECT_NE(out.find("KEY PLANET.. Primary Objective  #1."), std::string::npos);
  EXPECT_NE(out.find("Military Production Rate :  11%"), std::string::npos);
  EXPECT_NE(out.find("Revenue Generated  : \x1b[32m160\x1b[36m Credits"), std::string::npos);
  EXPECT_EQ(keys, 1);
  EXPECT_GE(lines, 5);
  EXPECT_EQ(storeState().player.Credits, 10160);
  EXPECT_EQ(p.item(ItemKind::Revenue), 11);
  EXPECT_EQ(p.item(ItemKind::Credits), 11);
  EXPECT_TRUE(p.Strength == 10 || p.Strength == 11);
  // The goods went to the planet or the ship, from the Military output set.
  int produced = 0;
  for (int i = 1; i <= 23; ++i) {
    // Output may land on the planet or on the ship, so both are added: what the planet has above
    // its starting amount, plus what the ship holds, counted from zero.
    const int gained = p.Items[i] - planetWith(10, 1, 50, 50, 50, 0).Items[i] + storeState().ship.Items[i];
    if (i == 13 || i == 15) continue;
    if (gained > 0) {
      EXPECT_TRUE(inItemSet(ItemSet::MilitaryOutput, i)) << i;
      if (inItemSet(ItemSet::SingleUnitItems, i)) EXPECT_EQ(gained, 1) << i;
      ++produced;
    }
  }
  EXPECT_EQ(produced, 1);
}

TEST_F(Planet, HaltAndSetUpProduction) {
  // Halting ends production in all three cases. An ordinary planet falls to Strength 0 with it,
  // while a prime objective keeps its 900, held or not.
  struct Case {
    OwnerCode owner;
    uint16_t strength;
    uint16_t afterHalt;
  } cases[] = {{1, 900, 0}, {owner::objectiveHeldBy(1), 900, 900}, {owner::kUnheldObjective, 900, 900}};
  for (const Case& c : cases) {
    ObjectRecord f;
    f.Class = 2;
    f.Strength = c.strength;
    viewHolding(ObjectKind::Planet, c.owner, f);
    link.callerTypes("\r");
    haltProduction(link.ctx);
    EXPECT_EQ(onDisk(ObjectKind::Planet).Class, 0);
    EXPECT_EQ(onDisk(ObjectKind::Planet).Strength, c.afterHalt) << int(c.owner);
  }
  // Setting up production puts a planet of 700 back to Strength 1 but leaves one of 60000 as it
  // is.
  for (uint16_t strength : {uint16_t(700), uint16_t(60000)}) {
    ObjectRecord f;
    f.Strength = strength;
    viewHolding(ObjectKind::Planet, 1, f);
    link.callerTypes("i\r");
    EXPECT_TRUE(setUpProduction(link.ctx));
    EXPECT_EQ(onDisk(ObjectKind::Planet).Class, 3);
    EXPECT_EQ(onDisk(ObjectKind::Planet).Strength, strength == 700 ? 1 : 60000);
  }
  EXPECT_NE(shown().find("Industrial Production begins."), std::string::npos);
  // The planet of the last pass is still on the viewscreen with Class 3, so this call only reports
  // that and waits; it returns true all the same.
  link.callerTypes("\r");
  EXPECT_TRUE(setUpProduction(link.ctx));
  EXPECT_NE(shown().find("Production is Already Set up."), std::string::npos);
  viewHolding(ObjectKind::Planet, 1);
  link.callerTypes("x");
  EXPECT_FALSE(setUpProduction(link.ctx));  // "X" leaves the planet menu too
  EXPECT_EQ(onDisk(ObjectKind::Planet).Class, 0);
}

TEST_F(Planet, RenameIsRefusedForGreatWorldsAndPrimeObjectives) {
  // The limit lies between 50000 and 50001, and a held prime objective is refused even at 5.
  struct Case {
    OwnerCode owner;
    uint16_t strength;
    const char* typed;
    const char* name;
  } cases[] = {
      {1, 50000, "new vulcan\r", "New Vulcan"},
      {1, 50001, "", "Outpost"},
      {owner::objectiveHeldBy(1), 5, "", "Outpost"},
      {1, 5, "\r", "Outpost"},  // an empty answer keeps the name
  };
  for (const Case& c : cases) {
    ObjectRecord f;
    f.Strength = c.strength;
    viewHolding(ObjectKind::Planet, c.owner, f);
    // The added Enter answers the pause; in the refused cases no name is typed, and it is the only
    // key.
    link.callerTypes(std::string(c.typed) + "\r");
    renameHolding(link.ctx);
    EXPECT_EQ(trimRight(onDisk(ObjectKind::Planet).Name.str()), c.name) << c.strength;
  }
  EXPECT_NE(shown().find("Re-Name Not Allowed for this Planet."), std::string::npos);
}

TEST_F(Planet, AllianceKeysChangeStrengthEveryTime) {
  storeState().player.Alliance = 3;
  viewHolding(ObjectKind::Planet, 1);
  link.callerTypes("\r\r");
  addHoldingToAlliance(link.ctx);
  // A second call for the same alliance counts again, which is why Strength ends at 2.
  addHoldingToAlliance(link.ctx);
  EXPECT_EQ(onDisk(ObjectKind::Planet).Strength, 2);
  EXPECT_EQ(onDisk(ObjectKind::Planet).Alliance, 3);
  viewHolding(ObjectKind::Planet, 1);
  link.callerTypes("\r");
  // This planet is new, with Strength 0 and no alliance; taking it out must leave 0 and not wrap
  // to 65535.
  removeHoldingFromAlliance(link.ctx);
  EXPECT_EQ(onDisk(ObjectKind::Planet).Strength, 0);
  EXPECT_EQ(onDisk(ObjectKind::Planet).Alliance, 0);
}

TEST_F(Planet, CollectingTakesWhatTheFileHoldsOnce) {
  ObjectRecord f;
  // Together with the revenue this makes 70000, more than 16 bits hold, so the sum has to be made
  // in a wider type.
  f.item(ItemKind::Credits) = 40000;
  f.item(ItemKind::Revenue) = 30000;
  viewHolding(ObjectKind::Planet, 1, f);
  link.callerTypes("\r");
  collectRevenue(link.ctx);
  EXPECT_NE(shown().find("70000 Credits Collected into your account."), std::string::npos);
  EXPECT_EQ(storeState().player.Credits, 80000);
  EXPECT_EQ(playerOnDisk().Credits, 80000);
  EXPECT_EQ(onDisk(ObjectKind::Planet).item(ItemKind::Credits), 0);
  EXPECT_EQ(onDisk(ObjectKind::Planet).item(ItemKind::Revenue), 0);

  // An ally collected the same money on another node: this node's stale copy pays nothing twice, but
  // what the planet earned since is taken.
  ObjectRecord stale = storeState().object;
  stale.item(ItemKind::Credits) = 40000;
  stale.item(ItemKind::Revenue) = 30000;
  storeState().object = stale;
  // With the base equal to the copy, this node has no changes of its own, and the difference lies
  // wholly on disk: 0 credits and 12 revenue, which pay 12.
  storeState().objectBase = stale;
  ObjectRecord disk = onDisk(ObjectKind::Planet);
  disk.item(ItemKind::Revenue) = 12;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Planet, disk).ok());
  link.callerTypes("\r");
  collectRevenue(link.ctx);
  EXPECT_EQ(storeState().player.Credits, 80012);
}

TEST_F(Planet, ReportShowsDefensePopulationAndLastVisitor) {
  // The report names the last visitor by his slot, so slot 2 needs an alias.
  storeState().players[2].PlayerNo = 2;
  storeState().players[2].Alias = "Kirk";
  ObjectRecord f;
  // 65000 + 600 + 100 = 65700, which leaves 164 after 65536 is taken off, and so 1%.
  f.Strength = 65000;
  f.item(ItemKind::Shields) = 600;
  f.item(ItemKind::Guards) = 100;  // the sum wraps: 164 div 100
  f.item(ItemKind::CrewMembers) = 100;
  f.item(ItemKind::LastOneHere) = 2;
  viewHolding(ObjectKind::Planet, 1, f);
  link.callerTypes("\r");
  planetReport(link.ctx);
  const std::string out = shown();
  EXPECT_NE(out.find("\x1b[0;1;31m    1%         "), std::string::npos);
  EXPECT_NE(out.find("2,220"), std::string::npos);  // (100 + 100) * 11.1
  EXPECT_NE(out.find("Kirk"), std::string::npos);
  EXPECT_EQ(storeState().object.item(ItemKind::LastOneHere), 1);
  EXPECT_EQ(onDisk(ObjectKind::Planet).item(ItemKind::LastOneHere), 2);  // written with the next write only
}

TEST_F(Planet, BuildingAHoldingFromAKit) {
  StoreState& st = storeState();
  link.env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
  // With the counter at 0, the new planet takes record 1, the one onDisk reads.
  link.env.writeFile("Planet.ndx", "0\r\n");
  readGalaxy(5, st.galaxy);
  // The planet is expected on the map in the cell given by Position.
  st.Position = 20;
  st.player.Experience = 65537;  // its low 16 bits bound the strength: 1
  link.callerTypes("\r");
  buildHolding(ObjectKind::Planet, link.ctx);
  const ObjectRecord p = onDisk(ObjectKind::Planet);
  EXPECT_EQ(trimRight(p.Name.str()), "Dummy Planet");
  EXPECT_EQ(p.Owner, 1);
  EXPECT_EQ(p.Strength, 1);
  EXPECT_EQ(p.item(ItemKind::Credits), 25);
  EXPECT_EQ(p.item(ItemKind::Shields), 100);
  GalaxyMap m;
  readGalaxy(5, m);
  EXPECT_EQ(findCell(10, ObjectKind::Planet, p.RecordNo, m), 20);
  EXPECT_NE(shown().find("Move Your Ship to Create it."), std::string::npos);
  std::string news;
  ASSERT_TRUE(readWholeFile("Vt4471.Nws", &news).ok());
  EXPECT_NE(news.find(" 1 0 5 4 5 "), std::string::npos);
}

}  // namespace
}  // namespace vt
