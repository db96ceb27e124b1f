// Two real processes buying at one starbase at the same time: every purchase is booked once on both
// sides, the stock and the money add up, and no count leaves its range.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "door/text_format.h"
#include "economy/trade_price.h"
#include "platform/dos_text.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/test_env.h"

extern char** environ;

namespace vt {
namespace {

pid_t startNode(const std::string& dir, int slot, int rounds) {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/trade_node";
  std::vector<std::string> args{program, dir, std::to_string(slot), std::to_string(rounds)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Two players with their ships, and a starbase selling Fuel Units at 6 credits.
void makeTwoTraders(uint16_t fuel) {
  resetStoreState();
  loadPlayers();
  StoreState& st = storeState();
  for (int slot = 1; slot <= 2; ++slot) {
    st.player = PlayerRecord{};
    st.player.PlayerNo = slot;
    st.player.UserName = "Node " + std::to_string(slot);
    st.player.ShipNo = slot;
    st.player.Credits = 10000;
    st.player.LastPlayed = dateText();
    storeCurrentPlayer();
    ObjectRecord ship;
    ship.Name = "Ship";
    ship.RecordNo = static_cast<uint16_t>(slot);
    ship.Owner = static_cast<OwnerCode>(slot);
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, ship).ok());
  }
  st.playerCount = 2;
  purgeAndSavePlayers();
  ObjectRecord base;
  base.Name = "Deep Space";
  base.RecordNo = 1;
  base.Owner = owner::kKlingons;
  base.item(ItemKind::FuelUnits) = fuel;
  base.item(ItemKind::StormTroopers) = 300;
  base.item(ItemKind::TaxRate) = 20;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Starbase, base).ok());
  ASSERT_EQ(tradePrice(base, toInt(ItemKind::FuelUnits)), 6.0);
}

PlayerTable playersOnDisk() {
  std::string bytes;
  EXPECT_TRUE(readWholeFile("Player.dta", &bytes).ok());
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
  return t;
}

uint16_t fuelOnShip(int n) {
  ObjectRecord ship;
  readObjectRecord(ObjectKind::Ship, n, ship);
  return ship.item(ItemKind::FuelUnits);
}

bool exitedCleanly(pid_t p) {
  int status = 0;
  waitpid(p, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TradeNodes, TwoCallersBuyingAtOneStarbaseLoseNothing) {
  testing::TestEnv env;
  makeTwoTraders(1000);
  constexpr int kRounds = 120;
  const pid_t a = startNode(env.dir(), 1, kRounds), b = startNode(env.dir(), 2, kRounds);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_TRUE(exitedCleanly(a));
  EXPECT_TRUE(exitedCleanly(b));

  ObjectRecord after;
  ASSERT_TRUE(readObjectRecord(ObjectKind::Starbase, 1, after).ok());
  EXPECT_EQ(after.item(ItemKind::FuelUnits), 1000 - 2 * kRounds);
  EXPECT_EQ(after.item(ItemKind::Credits), 2 * kRounds * 6);
  EXPECT_EQ(after.item(ItemKind::Revenue), 2 * kRounds * 200);
  EXPECT_EQ(after.Strength, 2 * kRounds);
  EXPECT_EQ(after.item(ItemKind::StormTroopers), 300);
  const PlayerTable t = playersOnDisk();
  for (int slot = 1; slot <= 2; ++slot) {
    EXPECT_EQ(fuelOnShip(slot), kRounds) << slot;
    EXPECT_EQ(t[slot].Credits, 10000 - kRounds * 6) << slot;
  }
}

// A node killed outright in the middle of its trades: the other node's trades are all there, and the
// killed node's books differ by at most the one trade the kill cut between the holding and the player.
TEST(TradeNodes, ANodeKilledMidTradeCostsTheOtherNothing) {
  testing::TestEnv env;
  makeTwoTraders(60000);
  constexpr int kRounds = 120;
  const pid_t victim = startNode(env.dir(), 1, 50000), other = startNode(env.dir(), 2, kRounds);
  ASSERT_GT(victim, 0);
  ASSERT_GT(other, 0);
  EXPECT_TRUE(exitedCleanly(other));
  ::kill(victim, SIGKILL);
  int status = 0;
  waitpid(victim, &status, 0);

  ObjectRecord after;
  ASSERT_TRUE(readObjectRecord(ObjectKind::Starbase, 1, after).ok());
  const int booked = after.Strength;  // one per purchase the starbase recorded
  const int shipped = fuelOnShip(1) + fuelOnShip(2);
  EXPECT_EQ(fuelOnShip(2), kRounds);
  EXPECT_EQ(after.item(ItemKind::FuelUnits), 60000 - booked);
  EXPECT_TRUE(booked == shipped || booked == shipped + 1) << booked << " " << shipped;
  const PlayerTable t = playersOnDisk();
  EXPECT_EQ(t[2].Credits, 10000 - kRounds * 6);
  const double paid = (10000 - t[1].Credits) / 6;
  EXPECT_TRUE(paid == fuelOnShip(1) || paid == fuelOnShip(1) - 1) << paid << " " << fuelOnShip(1);
}

}  // namespace
}  // namespace vt
