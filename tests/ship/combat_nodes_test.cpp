// Two nodes fight over one target at the same moment (tests/drivers/combat_node.cpp as separate
// processes): both nodes' damage lands, the target is destroyed once, its number is freed once, and a
// victim sitting aboard on a third node learns of his death without bringing the ship back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/test_env.h"

// Each test seeds a galaxy file, three players and their ships in a test directory, then lets
// driver processes act on those files. The processes share nothing with the test but that
// directory, so results are read back from disk or from each driver's captured output. A test
// places its target, launches the drivers with start, waits for them with finish, and only then
// reads the figures with value. The counting helpers look for repeated entries, which is how a
// kill booked twice would show.
extern char** environ;

namespace vt {
namespace {

struct Node {
  pid_t pid = 0;
  std::string out;  // file its standard output goes to
};

// The directory goes in after the command word, so {"fire", "1", "20", "150"} reaches the driver
// as fire, directory, 1, 20, 150. args must therefore hold at least the command. argv points into
// program and copy, which both live until posix_spawn has returned.
Node start(const std::string& dir, const std::vector<std::string>& args, const std::string& outName) {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/combat_node";
  std::vector<std::string> copy = args;
  copy.insert(copy.begin() + 1, dir);
  std::vector<char*> argv{program.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  Node n;
  n.out = dir + "/" + outName;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the child's descriptor 1 is redirected. O_TRUNC matters because the rounds of one test
  // reuse a.out and b.out, and an old figure must not be read as a new one.
  posix_spawn_file_actions_addopen(&actions, 1, n.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn(&n.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return n;
}

int finish(const Node& n) {
  int status = 0;
  waitpid(n.pid, &status, 0);
  // A driver killed by a signal has no exit code, and -1 makes the caller's check against 0 fail.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the number after the first "key " in the text: for "damage 120" it skips 6 letters and the
// space and returns 120. A missing key gives -1, which the checks can tell from a reported 0.
long value(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key + " ");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + key.size() + 1);
}

class CombatNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStoreState();
    env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
    env.writeFile("Ship.ndx", "30\r\n");
    loadPlayers();
    StoreState& st = storeState();
    // Player, ship record and owner code share the number n, so ship 3 belongs to player 3. The
    // ships get records but no map cell; a test that needs one on the map puts it there.
    for (int n = 1; n <= 3; ++n) {
      PlayerRecord p;
      p.PlayerNo = n;
      p.UserName = "Node " + std::to_string(n);
      p.Alias = p.UserName;
      p.ShipNo = n;
      p.Galaxy = 1;
      p.Sector = 1;
      p.Credits = 1000;
      p.LastPlayed = dateText();
      st.players[n] = p;
      ObjectRecord ship;
      ship.Name = "Ship";
      ship.RecordNo = static_cast<uint16_t>(n);
      ship.Owner = static_cast<OwnerCode>(n);
      ship.Class = 1;
      ship.Strength = 100;
      ship.item(ItemKind::FuelUnits) = 500;
      writeObjectRecord(ObjectKind::Ship, ship);
    }
    st.playerCount = 3;
    purgeAndSavePlayers();
  }
  // Number and owner are written both to the record and to the cell in galaxy 1, sector 1, and the
  // two must agree. A failed ASSERT here leaves only this helper, not the test.
  void target(uint16_t no, OwnerCode owner, uint16_t strength, int cell) {
    ObjectRecord t;
    t.Name = "Target";
    t.RecordNo = no;
    t.Owner = owner;
    t.Class = 1;
    t.Strength = strength;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, t).ok());
    GalaxyMap m;
    readGalaxy(1, m);
    m.at(1, cell) = MapCell{no, ObjectKind::Ship, 0, owner};
    writeGalaxy(m);
  }
  // Whole lines are compared, so 2 does not match 20, and a number freed twice counts as 2.
  int freedCount(uint16_t no) {
    std::vector<std::string> lines;
    readTextLines("Ship.del", &lines);
    int n = 0;
    for (const std::string& l : lines) n += l == std::to_string(no);
    return n;
  }
  // The news file grows from round to round, so callers compare a count taken before the fight
  // with one taken after. Lines that do not parse are passed over.
  int newsLines(long event) {
    std::vector<std::string> lines;
    if (!fileExists("Vt4471.Nws")) return 0;
    readTextLines("Vt4471.Nws", &lines);
    int n = 0;
    for (const std::string& l : lines) {
      NewsLine news;
      if (parseNewsLine(l, &news) && news.event == event) ++n;
    }
    return n;
  }

  testing::TestEnv env;
};

TEST_F(CombatNodes, DamageFromBothNodesLands) {
  target(20, owner::kKlingons, 50000, 5);
  const Node a = start(env.dir(), {"fire", "1", "20", "150"}, "a.out");
  const Node b = start(env.dir(), {"fire", "2", "20", "150"}, "b.out");
  ASSERT_EQ(finish(a), 0);
  ASSERT_EQ(finish(b), 0);
  const long da = value(env.readFile("a.out"), "damage"), db = value(env.readFile("b.out"), "damage");
  EXPECT_GT(da, 0);
  EXPECT_GT(db, 0);
  ObjectRecord t;
  readObjectRecord(ObjectKind::Ship, 20, t);
  // If one node saved a record it had read before the other's hit, that hit would be missing here
  // and the sum would not match.
  EXPECT_EQ(t.Strength, 50000 - da - db);
}

TEST_F(CombatNodes, ATargetIsDestroyedOnce) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // A fresh number and cell each round, up to ship 23 in cell 8, keep the freed count of one
    // round apart from the next.
    const uint16_t no = static_cast<uint16_t>(20 + round);
    target(no, owner::kKlingons, 2000, 5 + round);
    const int newsBefore = newsLines(2);
    const Node a = start(env.dir(), {"fire", "1", std::to_string(no), "300"}, "a.out");
    const Node b = start(env.dir(), {"fire", "2", std::to_string(no), "300"}, "b.out");
    ASSERT_EQ(finish(a), 0);
    ASSERT_EQ(finish(b), 0);
    // Two nodes both claiming the kill would add up to 2, and none claiming it to 0.
    const long destroyers = value(env.readFile("a.out"), "destroyed") + value(env.readFile("b.out"), "destroyed");
    EXPECT_EQ(destroyers, 1);
    EXPECT_EQ(freedCount(no), 1);
    EXPECT_EQ(newsLines(2) - newsBefore, 1);
    GalaxyMap m;
    readGalaxy(1, m);
    EXPECT_EQ(findCell(1, ObjectKind::Ship, no, m), 0);
  }
}

TEST_F(CombatNodes, AVictimAboardAnotherNodeLearnsOfHisDeathAndTheShipStaysDestroyed) {
  // Player 3's ship stands on the map; his node loads him, then an attacker destroys the ship.
  GalaxyMap m;
  readGalaxy(1, m);
  m.at(1, 7) = MapCell{3, ObjectKind::Ship, 0, 3};
  writeGalaxy(m);
  const Node victim = start(env.dir(), {"board", "3", "go.flg"}, "v.out");
  // Waits at most 2000 times 5 ms, about 10 seconds. Firing earlier could destroy the ship before
  // the victim's node holds its copy, and the case would not be tested.
  for (int i = 0; i < 2000 && !env.exists("go.flg.ready"); ++i) ::usleep(5000);  // until it has loaded
  ASSERT_TRUE(env.exists("go.flg.ready"));
  const Node attacker = start(env.dir(), {"fire", "1", "3", "50"}, "a.out");
  ASSERT_EQ(finish(attacker), 0);
  EXPECT_EQ(value(env.readFile("a.out"), "destroyed"), 1);
  // The flag is written after the attacker has exited, so the destruction is on disk before the
  // victim's node goes on.
  env.writeFile("go.flg", "1");
  ASSERT_EQ(finish(victim), 0);
  EXPECT_NE(env.readFile("v.out").find("lost"), std::string::npos);

  EXPECT_EQ(freedCount(3), 1);
  loadPlayers();
  const PlayerRecord p = storeState().players[3];
  EXPECT_EQ(p.ShipNo, 0);
  EXPECT_EQ(p.LossCode, 1);
  // The victim drops from 1000 to 500, and half of what he lost, 250, goes to the attacker, who
  // ends at 1250.
  EXPECT_EQ(p.Credits, 500);
  EXPECT_EQ(storeState().players[1].Credits, 1250);
  readGalaxy(1, m);
  EXPECT_EQ(findCell(1, ObjectKind::Ship, 3, m), 0);
  ObjectRecord ship;
  readObjectRecord(ObjectKind::Ship, 3, ship);
  EXPECT_EQ(ship.item(ItemKind::FuelUnits), 500) << "the victim's node wrote the destroyed ship back";
}

}  // namespace
}  // namespace vt
