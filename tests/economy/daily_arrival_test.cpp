// The first visit of a day: experience, supplies, the planet walk with its pauses, odd jobs, the two
// Prime Objectives warning and the win.
#include <gtest/gtest.h>

#include "economy/daily_arrival.h"
#include "economy_fixture.h"
#include "store/galaxy_map.h"
#include "store/hall_of_fame.h"

namespace vt {
namespace {

// Runs the arrival against a directory that starts with an empty galaxy map. A test puts its
// planets in place first, because the arrival is one blocking call: it takes the queued keys,
// changes the store and the files, and returns. The checks then compare three views of the same
// result: the text sent to the caller, the player held in the store, and the records, news and map
// read back from disk.
class DailyArrival : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    link.env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
  }
  // Planet n in its file and on the map of galaxy 5, sector 10, cell n.
  void planet(uint16_t n, OwnerCode owner, uint8_t type = 0, uint16_t strength = 40) {
    ObjectRecord p;
    p.Name = "World " + std::to_string(n);
    p.RecordNo = n;
    p.Owner = owner;
    p.Class = type;
    p.Strength = strength;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Planet, p).ok());
    // The galaxy is read before it is written back so that planets placed by earlier calls keep
    // their cells.
    GalaxyMap m;
    readGalaxy(5, m);
    m.at(10, n) = MapCell{n, ObjectKind::Planet, 0, owner};
    writeGalaxy(m);
    // The counter keeps the highest number: adding planet 3 after planet 13 leaves 13, so the
    // higher record stays within the count.
    env().replaceFile("Planet.ndx", std::to_string(std::max<int>(n, planetCounter())) + "\r\n");
  }
  // Runs the arrival with Enter typed for every pause.
  std::string arrive(int pauses = 1) {
    link.callerTypes(std::string(pauses, '\r'));
    dailyArrival(link.ctx);
    return shown();
  }
};

TEST_F(DailyArrival, WithoutPlanetsOddJobsPayTheExperience) {
  StoreState& st = storeState();
  st.player.Experience = 100;
  st.ship.item(ItemKind::FuelUnits) = 64000;
  st.ship.item(ItemKind::StormTroopers) = 60;
  st.ship.item(ItemKind::Guards) = 100;
  const std::string out = arrive();
  // The gain varies within 1 to 50, so the test derives it from the store and expects the text to
  // name the same number.
  const int gained = st.player.Experience - 100;
  EXPECT_GE(gained, 1);
  EXPECT_LE(gained, 50);
  EXPECT_NE(out.find("For Playing the game today, You receive " + std::to_string(gained) + " Experience Point(s)."),
            std::string::npos);
  EXPECT_NE(out.find("There Are 0 Planets to Check. Stand-By...."), std::string::npos);
  EXPECT_NE(out.find("You Don't Own Any Yet."), std::string::npos);
  EXPECT_NE(out.find("You Collected " + std::to_string(st.player.Experience) + " Credits Doing Odd Jobs."),
            std::string::npos);
  // Odd jobs pay the experience after the gain: a gain of 7 makes 107, and the account goes from
  // 10000 to 10107.
  EXPECT_EQ(st.player.Credits, 10000 + st.player.Experience);
  EXPECT_EQ(st.ship.item(ItemKind::FuelUnits), 64000);
  EXPECT_GE(st.ship.item(ItemKind::StormTroopers), 60);
  EXPECT_EQ(st.ship.item(ItemKind::Guards), 100);
  EXPECT_EQ(playerOnDisk().Credits, st.player.Credits);
}

TEST_F(DailyArrival, OwnPlanetsYieldAndTheWalkPausesBeforeEveryEleventh) {
  for (uint16_t n = 1; n <= 12; ++n) planet(n, 1, 0, 40);
  planet(13, 2);
  const std::string out = arrive(2);
  EXPECT_NE(out.find("There Are 13 Planets to Check."), std::string::npos);
  // A planet without production pays Strength + 10, here 40 + 10 = 50, and twelve of them make
  // 600. Planet 13 belongs to slot 2: it is counted but pays nothing.
  EXPECT_EQ(storeState().player.Credits, 10000 + 12 * 50);
  EXPECT_EQ(out.find("World 13"), std::string::npos);
  EXPECT_EQ(out.find("Odd Jobs"), std::string::npos);
  // The pause came after the tenth planet, not before.
  const std::size_t tenth = out.find("World 10"), eleventh = out.find("World 11");
  ASSERT_NE(eleventh, std::string::npos);
  // If World 10 is missing, find gives npos, the largest value, and this check fails as well.
  EXPECT_LT(tenth, eleventh);
  EXPECT_EQ(playerOnDisk().Credits, 10600);
}

TEST_F(DailyArrival, AllThreeObjectivesWithoutAnImperial) {
  for (uint16_t n = 1; n <= 3; ++n) planet(n, owner::objectiveHeldBy(1), 0, 100);
  storeState().ship.Class = 5;
  const std::string out = arrive();
  EXPECT_NE(out.find("All YOU Need to Win is an Imperial Class Starship !!"), std::string::npos);
  EXPECT_NE(out.find("YOU Have Control Of All Three Prime Objectives !!"), std::string::npos);
  std::string news;
  ASSERT_TRUE(readWholeFile("Vt4471.Nws", &news).ok());
  EXPECT_NE(news.find(" 1 0 13 0 1 "), std::string::npos);
  EXPECT_FALSE(link.ctx.hangUp);

  shellState().shipReplaced = true;  // lost his ship at this login: no win, no lines
  storeState().ship.Class = 6;
  // shown() appends to what was sent before, so without this the first arrival's Imperial line
  // would still be found.
  sent.clear();
  const std::string again = arrive();
  EXPECT_EQ(again.find("Imperial"), std::string::npos);
  EXPECT_EQ(again.find("YOU WON"), std::string::npos);
}

TEST_F(DailyArrival, TheWinnerEntersTheHallOfFameAndLeavesTheUniverse) {
  for (uint16_t n = 1; n <= 3; ++n) planet(n, owner::objectiveHeldBy(1), 0, 100);
  for (uint16_t n = 4; n <= 15; ++n) planet(n, 1);
  planet(16, 2);
  storeState().ship.Class = 6;
  const std::string out = arrive(3);
  EXPECT_NE(out.find("YOU WON !!"), std::string::npos);
  EXPECT_NE(out.find("Congratulations.....!!!!!!!!!"), std::string::npos);
  EXPECT_TRUE(link.ctx.hangUp);
  EXPECT_NE(hallOfFameEntry(1).find("Tester"), std::string::npos);
  std::string news;
  ASSERT_TRUE(readWholeFile("Vt4471.Nws", &news).ok());
  EXPECT_NE(news.find(" 1 1 11 1 5 "), std::string::npos);
  EXPECT_EQ(playerOnDisk().PlayerNo, 0);  // the slot is free
  GalaxyMap m;
  readGalaxy(5, m);
  // A planet's owner stands both in its record and in its map cell, and both must change together
  // when the winner leaves. The objectives go back to unheld, his other planets get a code from 0
  // to -5, and slot 2 keeps planet 16.
  for (uint16_t n = 1; n <= 16; ++n) {
    ObjectRecord p;
    readObjectRecord(ObjectKind::Planet, n, p);
    EXPECT_EQ(m.at(10, n).Owner, p.Owner) << n;
    if (n <= 3) EXPECT_EQ(p.Owner, owner::kUnheldObjective);
    else if (n <= 15) EXPECT_TRUE(p.Owner <= 0 && p.Owner >= -5) << n << " " << int(p.Owner);  // never a player
    else EXPECT_EQ(p.Owner, 2);
  }
}

}  // namespace
}  // namespace vt
