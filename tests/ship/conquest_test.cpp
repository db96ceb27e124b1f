// Taking what others hold: storm troopers against guards, the assassin, and the special items of the
// ship's stock, each checked on disk afterwards.
#include <string>
#include <vector>

#include "door/text_format.h"
#include "ship/ship_links.h"
#include "store/news.h"
#include "warship_fixture.h"

namespace vt {
namespace {

class Conquest : public Warship {
 protected:
  // An object straight ahead of the ship (cell 21, heading east), on screen.
  void ahead(ObjectKind kind, OwnerCode owner, uint16_t guards, uint16_t troopers = 0, uint16_t no = 2,
             uint16_t lastOneHere = 0) {
    ObjectRecord r = putObject(kind, no, 10, 21, owner, 1000);
    r.item(ItemKind::Guards) = guards;
    r.item(ItemKind::StormTroopers) = troopers;
    r.Items[24] = lastOneHere;
    if (kind == ObjectKind::Planet) r.Class = 2;
    ASSERT_TRUE(writeObjectRecord(kind, r).ok());
    board();
    ASSERT_EQ(storeState().objectKind, kind);
  }
  ObjectRecord onDisk(ObjectKind kind, uint16_t no) {
    ObjectRecord r;
    readObjectRecord(kind, no, r);
    return r;
  }
  OwnerCode cellOwner() {
    GalaxyMap m;
    readGalaxy(5, m);
    return m.at(10, 21).Owner;
  }
  std::vector<NewsLine> news() {
    std::vector<NewsLine> lines;
    const std::string text = newsText();
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      NewsLine l;
      if (parseNewsLine(text.substr(at, end - at), &l)) lines.push_back(l);
      at = end + 2;
    }
    return lines;
  }
  uint16_t& stock(ItemKind k) { return storeState().ship.item(k); }
  // Whether the caller was sent the text at any time: the command area is cleared after most replies.
  bool said(std::string_view text) {
    const std::string bytes = link.callerReads();
    heard += bytes;
    screen.feed(bytes);
    return heard.find(text) != std::string::npos;
  }
  std::string heard;
};

TEST_F(Conquest, NothingToConquerOrAlreadyHeld) {
  board();
  conquerObject(ctx);
  EXPECT_TRUE(said("ERROR !! There is Nothing There to Conquer."));
  ahead(ObjectKind::Port, 1, 0);
  conquerObject(ctx);
  EXPECT_TRUE(said("You Already Have Control of that Port."));
}

TEST_F(Conquest, AnUnguardedPortFallsWithoutAFight) {
  ahead(ObjectKind::Port, owner::kKlingons, 0);
  stock(ItemKind::StormTroopers) = 50;
  keys("20\r\r");
  conquerObject(ctx);
  EXPECT_TRUE(said("You Now Have Control of this Port."));
  EXPECT_EQ(onDisk(ObjectKind::Port, 2).Owner, 1);
  EXPECT_EQ(cellOwner(), 1);
  // No guard fought back: the only loss is the bad landing that halves the force (3 in 10).
  const uint16_t left = stock(ItemKind::StormTroopers);
  EXPECT_TRUE(left == 50 || left == 40) << left;
  EXPECT_TRUE(said("You Lost " + std::to_string(50 - left) + " Storm Troopers."));
  const auto lines = news();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].event, 1);
  EXPECT_EQ(lines[0].target, owner::kKlingons);
}

TEST_F(Conquest, NineTroopersGiveUpAndAreLost) {
  ahead(ObjectKind::Starbase, owner::kRomulans, 5);
  stock(ItemKind::StormTroopers) = 30;
  keys("9\r\r");
  conquerObject(ctx);
  EXPECT_TRUE(said("Your Storm Troopers FAILED!!"));
  EXPECT_TRUE(said("You Lost 9 Storm Troopers."));
  EXPECT_EQ(stock(ItemKind::StormTroopers), 21);
  const ObjectRecord after = onDisk(ObjectKind::Starbase, 2);
  EXPECT_EQ(after.Owner, owner::kRomulans);
  EXPECT_EQ(after.Items[24], 1);  // the last one here is the attacker
  EXPECT_EQ(after.item(ItemKind::Guards), 5);
  EXPECT_TRUE(news().empty());
}

TEST_F(Conquest, AnAnswerOfNothingSendsNobody) {
  ahead(ObjectKind::Port, owner::kKlingons, 0);
  stock(ItemKind::StormTroopers) = 5;
  keys("abc\r");
  conquerObject(ctx);
  EXPECT_EQ(onDisk(ObjectKind::Port, 2).Owner, owner::kKlingons);
  EXPECT_EQ(stock(ItemKind::StormTroopers), 5);
}

TEST_F(Conquest, APrimeObjectiveStaysAnObjectiveHeldByTheTaker) {
  putPlayer(2, "Holder", 1000, 0);
  ahead(ObjectKind::Planet, owner::objectiveHeldBy(2), 0);
  stock(ItemKind::StormTroopers) = 40;
  keys("M\r\r");
  conquerObject(ctx);
  const ObjectRecord after = onDisk(ObjectKind::Planet, 2);
  EXPECT_EQ(after.Owner, owner::objectiveHeldBy(1));
  EXPECT_EQ(after.Class, 0);  // a taken planet loses its production
  EXPECT_EQ(cellOwner(), owner::objectiveHeldBy(1));
  const auto lines = news();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].event, 8);
  EXPECT_EQ(lines[0].target, owner::objectiveHeldBy(2));
}

TEST_F(Conquest, ACapturedShipCostsItsCaptainHisShipAndHalfHisCredits) {
  putPlayer(2, "Victim", 1000, 5);
  storeState().players[2].Experience = 4;
  purgeAndSavePlayers();
  ahead(ObjectKind::Ship, 2, 0, 0, 5);
  stock(ItemKind::StormTroopers) = 40;
  keys("30\r\r");
  conquerObject(ctx);
  EXPECT_TRUE(said("You Recovered 250 Credits From Victim"));
  EXPECT_EQ(storeState().player.Credits, 1250);
  loadPlayers();
  const PlayerRecord victim = storeState().players[2];
  EXPECT_EQ(victim.ShipNo, 0);
  EXPECT_EQ(victim.LossCode, 1001);
  EXPECT_EQ(victim.Credits, 500);
  EXPECT_EQ(victim.Experience, 0);  // down by 10, not below 0
  EXPECT_EQ(onDisk(ObjectKind::Ship, 5).Owner, 1);
}

TEST_F(Conquest, ATargetAnotherNodeTookMeanwhileIsNotWrittenBack) {
  ahead(ObjectKind::Port, owner::kKlingons, 0);
  ObjectRecord other = onDisk(ObjectKind::Port, 2);
  other.Owner = 3;  // captured on another node while on this screen
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Port, other).ok());
  stock(ItemKind::StormTroopers) = 50;
  keys("20\r\r");
  conquerObject(ctx);
  EXPECT_TRUE(said("Sensors Report the Target is No Longer There."));
  EXPECT_EQ(onDisk(ObjectKind::Port, 2).Owner, 3);
  EXPECT_TRUE(news().empty());  // no story of a conquest that did not happen
}

TEST_F(Conquest, AHangUpInTheBattleEndsItAndSavesTheStateReached) {
  ahead(ObjectKind::Starbase, owner::kKlingons, 300);
  stock(ItemKind::StormTroopers) = 200;
  keys("200\r");
  link.waiter.after(1500, [&] { link.callerHangsUp(); });
  conquerObject(ctx);
  // The outcome is decided by the force left when the caller went, and written once.
  const ObjectRecord after = onDisk(ObjectKind::Starbase, 2);
  EXPECT_EQ(after.item(ItemKind::Guards), storeState().object.item(ItemKind::Guards));
  if (after.Owner == 1) EXPECT_GT(stock(ItemKind::StormTroopers), 0);
  else EXPECT_EQ(after.Items[24], 1);
  EXPECT_LT(stock(ItemKind::StormTroopers), 200);
}

TEST_F(Conquest, TheAssassinOfARegularIsAlwaysCaught) {
  ahead(ObjectKind::Starbase, owner::kKlingons, 0, 8, 2, /*lastOneHere=*/1);
  stock(ItemKind::Assassins) = 2;
  keys("Y\r\r");
  useItem(ctx);
  EXPECT_TRUE(said("Your Assassin Was Caught and FAILED His Mission !!"));
  EXPECT_EQ(stock(ItemKind::Assassins), 1);
  EXPECT_EQ(storeState().object.item(ItemKind::StormTroopers), 3);
  EXPECT_EQ(onDisk(ObjectKind::Starbase, 2).Owner, owner::kKlingons);
}

TEST_F(Conquest, AnAssassinTakesAShipAndKillsItsCaptain) {
  putPlayer(2, "Victim", 1000, 5);
  ahead(ObjectKind::Ship, 2, 0, 0, 5);
  stock(ItemKind::Assassins) = 1;
  keys("Y\r\r");
  useItem(ctx);
  ASSERT_TRUE(said("Your Assassin Was Successful !!"));
  EXPECT_TRUE(said("Your Assassin Killed Victim"));
  EXPECT_EQ(onDisk(ObjectKind::Ship, 5).Owner, 1);
  loadPlayers();
  EXPECT_EQ(storeState().players[2].ShipNo, 0);
  EXPECT_EQ(storeState().players[2].LossCode, 1001);
  EXPECT_EQ(storeState().players[2].Credits, 1000);  // an assassin takes no credits
  const auto lines = news();
  ASSERT_EQ(lines.size(), 1u);  // the success only: nothing says he failed
  EXPECT_EQ(lines[0].event, 4);
}

// A caller who goes while his assassin walks past a big garrison leaves him caught where he stands:
// the walk of minutes ends at once and nothing changes hands.
TEST_F(Conquest, AHangUpOnTheAssassinsWalkLeavesHimCaught) {
  ahead(ObjectKind::Starbase, owner::kKlingons, 0, 3000);
  stock(ItemKind::Assassins) = 2;
  keys("Y");
  link.waiter.after(2000, [&] { link.callerHangsUp(); });
  const int64_t sent = link.env.monotonicMs();
  useItem(ctx);
  // He walked until the caller went, and no further: 3,000 steps of 100 ms had he walked on.
  EXPECT_GE(link.env.monotonicMs() - sent, 2000);
  EXPECT_LT(link.env.monotonicMs() - sent, 10000);
  EXPECT_EQ(stock(ItemKind::Assassins), 1);
  EXPECT_EQ(onDisk(ObjectKind::Starbase, 2).Owner, owner::kKlingons);
  EXPECT_EQ(cellOwner(), owner::kKlingons);
}

TEST_F(Conquest, AnAssassinWithNothingOnScreenIsKept) {
  board();
  stock(ItemKind::Assassins) = 1;
  keys("Y\r");
  useItem(ctx);
  EXPECT_TRUE(said("Into Outer Space....And He Dies Instantly."));
  EXPECT_EQ(stock(ItemKind::Assassins), 1);
}

TEST_F(Conquest, NuclearDevastationHalvesTheSector) {
  ahead(ObjectKind::Ship, owner::kKlingons, 10);
  ObjectRecord r = onDisk(ObjectKind::Ship, 2);
  r.item(ItemKind::CrewMembers) = 7;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, r).ok());
  stock(ItemKind::NuclearDevastators) = 1;
  keys("Y");
  useItem(ctx);
  EXPECT_TRUE(shows("Sector Death Toll = 8"));
  const ObjectRecord after = onDisk(ObjectKind::Ship, 2);
  EXPECT_EQ(after.item(ItemKind::CrewMembers), 3);
  EXPECT_EQ(after.item(ItemKind::Guards), 5);
  EXPECT_EQ(stock(ItemKind::NuclearDevastators), 0);
  // The record on screen follows the disk, so a later write-back does not bring the crews back.
  EXPECT_EQ(storeState().object.item(ItemKind::Guards), 5);
  ASSERT_TRUE(saveCurrentShip());
  EXPECT_EQ(onDisk(ObjectKind::Ship, 1).item(ItemKind::NuclearDevastators), 0);
}

TEST_F(Conquest, SmallDevices) {
  StoreState& st = storeState();
  ahead(ObjectKind::Ship, owner::kKlingons, 0);
  putCell(5, 10, 30, MapCell{3, ObjectKind::Ship, 1, owner::kRomulans});
  stock(ItemKind::UkilmeudieDevices) = 1;
  keys("Y");
  useItem(ctx);
  EXPECT_TRUE(said("Cloaking Devices in this Sector Are Now Disabled."));
  GalaxyMap m;
  readGalaxy(5, m);
  EXPECT_EQ(m.at(10, 30).Cloaked, 0);

  stock(ItemKind::CloakingDevices) = 1;
  keys("Y");
  useItem(ctx);
  EXPECT_EQ(st.player.Cloaked, 1);
  EXPECT_EQ(stock(ItemKind::CloakingDevices), 0);

  stock(ItemKind::SpaceCokes) = 2;
  keys("Y");
  useItem(ctx);
  EXPECT_TRUE(said("FrEakY BBBBuUuZzZzZzZ..."));
  EXPECT_EQ(stock(ItemKind::SpaceCokes), 1);
}

TEST_F(Conquest, ConstructionKits) {
  board();
  stock(ItemKind::ConstructionKits) = 3;
  keys("YX");  // exit: the kit stays
  useItem(ctx);
  EXPECT_EQ(stock(ItemKind::ConstructionKits), 3);
  keys("Y5");  // a digit builds nothing but uses the kit
  useItem(ctx);
  EXPECT_EQ(stock(ItemKind::ConstructionKits), 2);
  EXPECT_TRUE(news().empty());
  link.env.writeFile("Planet.ndx", "0\r\n");
  keys("YPNew Hope\r");
  useItem(ctx);
  EXPECT_EQ(stock(ItemKind::ConstructionKits), 1);
  ObjectRecord planet;
  readObjectRecord(ObjectKind::Planet, 1, planet);
  EXPECT_EQ(planet.Owner, 1);
  EXPECT_EQ(trimRight(planet.Name.str()), "New Hope");
  const auto lines = news();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].event, 5);
}

TEST_F(Conquest, NoUsableItem) {
  board();
  useItem(ctx);
  EXPECT_TRUE(said("Item Not Found."));
}

}  // namespace
}  // namespace vt
