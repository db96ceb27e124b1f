// Two real processes buying at one starbase at the same time: every purchase is booked once on both
// sides, the stock and the money add up, and no count leaves its range.
#include <gtest/gtest.h>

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

TEST(TradeNodes, TwoCallersBuyingAtOneStarbaseLoseNothing) {
  testing::TestEnv env;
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
  base.item(ItemKind::FuelUnits) = 1000;
  base.item(ItemKind::StormTroopers) = 300;
  base.item(ItemKind::TaxRate) = 20;  // price 6
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Starbase, base).ok());
  const double price = tradePrice(base, toInt(ItemKind::FuelUnits));
  ASSERT_EQ(price, 6.0);

  constexpr int kRounds = 120;
  const pid_t a = startNode(env.dir(), 1, kRounds), b = startNode(env.dir(), 2, kRounds);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (pid_t p : {a, b}) {
    int status = 0;
    waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  ObjectRecord after;
  ASSERT_TRUE(readObjectRecord(ObjectKind::Starbase, 1, after).ok());
  EXPECT_EQ(after.item(ItemKind::FuelUnits), 1000 - 2 * kRounds);
  EXPECT_EQ(after.item(ItemKind::Credits), 2 * kRounds * 6);
  EXPECT_EQ(after.item(ItemKind::Revenue), 2 * kRounds * 200);
  EXPECT_EQ(after.Strength, 2 * kRounds);
  EXPECT_EQ(after.item(ItemKind::StormTroopers), 300);
  std::string bytes;
  ASSERT_TRUE(readWholeFile("Player.dta", &bytes).ok());
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
  for (int slot = 1; slot <= 2; ++slot) {
    ObjectRecord ship;
    ASSERT_TRUE(readObjectRecord(ObjectKind::Ship, slot, ship).ok());
    EXPECT_EQ(ship.item(ItemKind::FuelUnits), kRounds) << slot;
    EXPECT_EQ(t[slot].Credits, 10000 - kRounds * 6) << slot;
  }
}

}  // namespace
}  // namespace vt
