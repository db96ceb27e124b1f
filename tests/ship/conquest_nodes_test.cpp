// Two nodes take one port at the same moment (tests/drivers/conquest_node.cpp as separate processes):
// exactly one of them gets it, and the record and its map cell name the same owner.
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
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/test_env.h"

extern char** environ;

namespace vt {
namespace {

struct Node {
  pid_t pid = 0;
  std::string out;
};

Node start(const std::string& dir, int playerNo) {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/conquest_node";
  std::vector<std::string> args{program, dir, std::to_string(playerNo), "2", "go"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Node n;
  n.out = dir + "/out" + std::to_string(playerNo);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, n.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn(&n.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return n;
}

int finish(const Node& n) {
  int status = 0;
  waitpid(n.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConquestNodes, OnePortTakenByTwoNodesAtOnceHasOneOwner) {
  testing::TestEnv env;
  resetStoreState();
  env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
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
  while ((!env.exists("go.1") || !env.exists("go.2")) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  env.writeFile("go", "");
  ASSERT_EQ(finish(a), 0);
  ASSERT_EQ(finish(b), 0);
  const std::string outA = env.readFile("out1"), outB = env.readFile("out2");
  const bool tookA = outA.find("took 1") != std::string::npos, tookB = outB.find("took 1") != std::string::npos;
  EXPECT_NE(tookA, tookB) << outA << " / " << outB;

  ObjectRecord after;
  readObjectRecord(ObjectKind::Port, 2, after);
  EXPECT_EQ(after.Owner, tookA ? 1 : 2);
  readGalaxy(1, m);
  EXPECT_EQ(m.at(1, 21).Owner, after.Owner);
}

}  // namespace
}  // namespace vt
