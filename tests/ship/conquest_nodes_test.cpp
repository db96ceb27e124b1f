// Conquests among several real processes (tests/drivers/conquest_node.cpp, tests/drivers/trade_node.cpp):
// two nodes taking one port at the same moment, and a starbase taken while a caller trades there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "door/text_format.h"
#include "economy/trade_price.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/test_env.h"

// Each test seats two players, puts one object in galaxy 1, sector 1, cell 21, and starts two
// driver processes that work on the same files. A conquering driver signals with a file named go.
// and its player number, and the test writes the file go once the wanted state is reached. It then
// waits for both processes before reading their output and the records, map and players on disk.
// The checks tie these together: record and map must name the same owner, and goods and credits
// must add up.
extern char** environ;

namespace vt {
namespace {

struct Node {
  pid_t pid = 0;
  std::string out;
};

// The caller passes the program path as the first argument too, since that becomes argv[0]. args
// is taken by value because argv needs writable pointers that stay valid until posix_spawn
// returns.
Node spawn(const std::string& program, std::vector<std::string> args, const std::string& out) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Node n;
  n.out = out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, n.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn(&n.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return n;
}

// The output file is named after the player number, so two nodes started in one test need
// different players.
Node start(const std::string& dir, int playerNo, int recordNo = 2, const char* kind = "port") {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/conquest_node";
  return spawn(program, {program, dir, std::to_string(playerNo), std::to_string(recordNo), "go", kind},
               dir + "/out" + std::to_string(playerNo));
}

// Passes the exact exit code back, since one test expects 2 and not 0. Death by a signal gives -1.
int finish(const Node& n) {
  int status = 0;
  waitpid(n.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Players 1 and 2 in galaxy 1 sector 1, each with his ship.
void seatTwoCaptains() {
  // The order matters: memory is reset, the empty map is in place and the players are loaded
  // before the two seats are filled in. purgeAndSavePlayers at the end is what lets the drivers
  // find them on disk.
  resetStoreState();
  ASSERT_TRUE(env().replaceFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0')).ok());
  loadPlayers();
  StoreState& st = storeState();
  for (int n = 1; n <= 2; ++n) {
    PlayerRecord p;
    p.PlayerNo = n;
    p.UserName = "Node " + std::to_string(n);
    p.Alias = p.UserName;
    p.Galaxy = 1;
    p.Sector = 1;
    p.LastPlayed = dateText();
    p.ShipNo = n;
    st.players[n] = p;
    ObjectRecord ship;
    ship.Name = "Ship";
    ship.RecordNo = static_cast<uint16_t>(n);
    ship.Owner = static_cast<OwnerCode>(n);
    ship.Class = 1;
    ship.Strength = 100;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, ship).ok());
  }
  st.playerCount = 2;
  purgeAndSavePlayers();
}

TEST(ConquestNodes, OnePortTakenByTwoNodesAtOnceHasOneOwner) {
  testing::TestEnv env;
  seatTwoCaptains();
  ObjectRecord port;
  port.Name = "Contested";
  port.RecordNo = 2;
  port.Owner = owner::kKlingons;
  port.Strength = 1000;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Port, port).ok());
  GalaxyMap m;
  readGalaxy(1, m);
  placeAndSave(ObjectKind::Port, 2, 0, owner::kKlingons, 1, 21, m);

  const std::string dir = env.gameDir();
  Node a = start(dir, 1), b = start(dir, 2);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Both nodes must have signalled before go is written, so that their conquests overlap. After 20
  // seconds the loop gives up without failing, and the checks below decide.
  while ((!env.exists("go.1") || !env.exists("go.2")) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  env.writeFile("go", "");
  ASSERT_EQ(finish(a), 0);
  ASSERT_EQ(finish(b), 0);
  const std::string outA = env.readFile("out1"), outB = env.readFile("out2");
  const bool tookA = outA.find("took 1") != std::string::npos, tookB = outB.find("took 1") != std::string::npos;
  // The two must differ: both true would mean the port was taken twice, both false that nobody got
  // it.
  EXPECT_NE(tookA, tookB) << outA << " / " << outB;

  ObjectRecord after;
  readObjectRecord(ObjectKind::Port, 2, after);
  EXPECT_EQ(after.Owner, tookA ? 1 : 2);
  readGalaxy(1, m);
  // The owner is kept in the record and in the map cell, and a winner who updated just one of them
  // fails here.
  EXPECT_EQ(m.at(1, 21).Owner, after.Owner);
}

// Player 2 buys Fuel Units at a Klingon starbase, one purchase after another, while player 1 takes the
// starbase over: the conquest keeps every purchase booked before it, and no purchase is booked after it.
TEST(ConquestNodes, AStarbaseTakenWhileACallerTradesThereKeepsEveryBooking) {
  testing::TestEnv env;
  seatTwoCaptains();
  StoreState& st = storeState();
  // The whole stock of 50000 at 6 credits costs 300000, so the money cannot run out before the
  // starbase changes hands.
  st.players[2].Credits = 1000000;
  purgeAndSavePlayers();
  constexpr uint16_t kStock = 50000;
  ObjectRecord base;
  base.Name = "Deep Space";
  base.RecordNo = 1;
  base.Owner = owner::kKlingons;
  base.Strength = 1000;
  base.item(ItemKind::FuelUnits) = kStock;
  base.item(ItemKind::StormTroopers) = 300;
  base.item(ItemKind::TaxRate) = 20;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Starbase, base).ok());
  // Pins the price, because the sums at the end multiply by 6.
  ASSERT_EQ(tradePrice(base, toInt(ItemKind::FuelUnits)), 6.0);
  GalaxyMap m;
  readGalaxy(1, m);
  placeAndSave(ObjectKind::Starbase, 1, 0, owner::kKlingons, 1, 21, m);

  const std::string dir = env.gameDir();
  Node conqueror = start(dir, 1, 1, "starbase");
  const std::string tradeProgram = std::string(VT_BUILD_DIR) + "/drivers/trade_node";
  Node trader = spawn(tradeProgram, {tradeProgram, dir, "2", "40000"}, dir + "/trade.out");
  // Reads the ship from disk at each call, as the trader is another process. The ship was seated
  // without fuel, so the figure is the amount bought.
  auto fuelOnShip2 = [] {
    ObjectRecord ship;
    readObjectRecord(ObjectKind::Ship, 2, ship);
    return ship.item(ItemKind::FuelUnits);
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits for at least 20 units on the ship as well as the conqueror's signal, so that the
  // takeover falls in the middle of the trading.
  while ((!env.exists("go.1") || fuelOnShip2() < 20) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  env.writeFile("go", "");
  ASSERT_EQ(finish(conqueror), 0);
  // The trader stops at the first purchase the new owner's starbase refuses.
  EXPECT_EQ(finish(trader), 2);
  EXPECT_NE(env.readFile("out1").find("took 1"), std::string::npos) << env.readFile("out1");

  ObjectRecord after;
  ASSERT_TRUE(readObjectRecord(ObjectKind::Starbase, 1, after).ok());
  EXPECT_EQ(after.Owner, 1);
  readGalaxy(1, m);
  EXPECT_EQ(m.at(1, 21).Owner, 1);
  const int bought = fuelOnShip2();
  EXPECT_GE(bought, 20);
  // Stock, takings and purse must all match the units on the ship. With 120 bought, the starbase
  // holds 49880 units and 720 credits, and player 2 has 999280 left. A conquest that saved an
  // older copy of the starbase would break the first two.
  EXPECT_EQ(after.item(ItemKind::FuelUnits), kStock - bought);
  EXPECT_EQ(after.item(ItemKind::Credits), bought * 6);
  // The players in memory date from before the trading, so they are dropped and read again from
  // the file.
  resetStoreState();
  loadPlayers();
  EXPECT_EQ(storeState().players[2].Credits, 1000000 - bought * 6);
}

}  // namespace
}  // namespace vt
