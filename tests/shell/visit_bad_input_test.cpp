// Callers who hang up at every prompt, type too much or type control keys, and two strangers logging
// in on two nodes at the same moment.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "game_dir_setup.h"
#include "store/object_record.h"
#include "store/player_record.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

const std::string kDoor = VT_BUILD_DIR "/Vt4471";

std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

PlayerTable readPlayers(const std::string& dir) {
  std::string bytes = readBytes(dir + "/Player.dta");
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
  return t;
}

ObjectRecord readShip(const std::string& dir, int n) {
  std::string bytes = readBytes(dir + "/Ship.dta");
  if (n < 1 || bytes.size() < static_cast<std::size_t>(n) * ObjectRecord::kSize) return {};
  return decodeObjectRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + (n - 1) * ObjectRecord::kSize);
}

std::unique_ptr<ScriptedCaller> startCaller(const std::string& dir, const std::vector<std::string>& args) {
  auto c = std::make_unique<ScriptedCaller>(ScriptedCaller::Line::StdioPty);
  c->useProgram(kDoor);
  c->start(dir, args);
  return c;
}

bool sees(ScriptedCaller& c, std::string_view text) {
  // The main menu may be preceded by a random tax fine.
  bool ok = text == " Selection? =>" ? testing::toMainMenu(c) : c.waitForText(text, 20000);
  if (!ok) ADD_FAILURE() << "the caller never saw \"" << text << "\"; the screen:\n" << c.screenText();
  return ok;
}

class BadCallers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-bad");
    testing::prepareGameDir(dir);
    testing::writeNodeSetup(dir, 0, "JOHN", "SMITH");
  }
  void TearDown() override { testing::removeTree(dir); }
  std::string dir;
};

// The prompts of a stranger's first visit, in order, with the keys that answer each.
struct Step {
  const char* prompt;
  const char* keys;
};
const Step kNewPlayerSteps[] = {
    {"Who is Requesting a Starship ? [20 chars] >", "Kirk\r"},
    {"What Will You Name Your Ship ? [15 chars] >", "Enterprise\r"},
    {"Would You Like to Use ANSI SOUND??", "n"},
    {" Selection? =>", "A"},
    {"What Will Your New Alias Be ?", "Jim\r"},
};

TEST_F(BadCallers, HangingUpAtEveryPromptEndsTheVisitAndSavesWhatWasDone) {
  const int steps = static_cast<int>(std::size(kNewPlayerSteps));
  for (int hangAt = 0; hangAt < steps; ++hangAt) {
    SCOPED_TRACE("hanging up at \"" + std::string(kNewPlayerSteps[hangAt].prompt) + "\"");
    std::string game = dir + "/g" + std::to_string(hangAt);
    testing::prepareGameDir(game);
    testing::writeNodeSetup(game, 0, "JOHN", "SMITH");
    auto c = startCaller(game, {"/STDIO"});
    for (int i = 0; i < hangAt; ++i) {
      ASSERT_TRUE(sees(*c, kNewPlayerSteps[i].prompt));
      c->type(kNewPlayerSteps[i].keys);
    }
    ASSERT_TRUE(sees(*c, kNewPlayerSteps[hangAt].prompt));
    c->hangUp();
    EXPECT_EQ(c->waitForExit(20000), 0);

    // The caller is a player once his ship is made; before that nothing of him is kept, and his next
    // call starts the set-up again instead of reporting a lost ship.
    PlayerTable players = readPlayers(game);
    if (hangAt >= 2) {
      EXPECT_EQ(players[1].PlayerNo, 1);
      EXPECT_EQ(players[1].UserName.str().substr(0, 10), "John Smith");
      ASSERT_GT(players[1].ShipNo, 0);
      EXPECT_EQ(readShip(game, players[1].ShipNo).Name.str().substr(0, 10), "Enterprise");
    } else {
      EXPECT_EQ(players[1].PlayerNo, 0);
      auto again = startCaller(game, {"/STDIO"});
      ASSERT_TRUE(sees(*again, kNewPlayerSteps[0].prompt));
      EXPECT_FALSE(again->sees("Destroyed"));
      again->type(kNewPlayerSteps[0].keys);
      ASSERT_TRUE(sees(*again, kNewPlayerSteps[1].prompt));
      again->hangUp();
      EXPECT_EQ(again->waitForExit(20000), 0);
    }
  }
}

TEST_F(BadCallers, OverlongAndControlKeysNeverReachTheNames) {
  auto c = startCaller(dir, {"/STDIO"});
  ASSERT_TRUE(sees(*c, "Who is Requesting a Starship ? [20 chars] >"));
  // Control keys, an escape sequence and far more than 20 characters.
  c->send("Zap\x1b[2J\x07\x0c\x01" "brannigan of the nimbus\r");
  ASSERT_TRUE(sees(*c, "What Will You Name Your Ship ? [15 chars] >"));
  c->send(std::string(40, 'x') + "\x1b\x7f\r");
  ASSERT_TRUE(sees(*c, "Would You Like to Use ANSI SOUND??"));
  c->send("\x1b[A?!garbage");  // not an answer
  c->type("n");
  ASSERT_TRUE(sees(*c, " Selection? =>"));
  c->type("Q");
  EXPECT_EQ(c->waitForExit(20000), 0);

  PlayerTable players = readPlayers(dir);
  std::string alias = players[1].Alias.str();
  for (unsigned char ch : alias) EXPECT_GE(ch, 32) << alias;
  EXPECT_LE(players[1].Alias.str().find_last_not_of(' ') + 1, 20u) << alias;
  ObjectRecord ship = readShip(dir, players[1].ShipNo);
  for (unsigned char ch : ship.Name.str()) EXPECT_GE(ch, 32);
  EXPECT_LE(ship.Name.str().find_last_not_of(' ') + 1, 15u);
}

TEST_F(BadCallers, TwoStrangersOnTwoNodesAtOnceBothBecomePlayers) {
  testing::writeNodeSetup(dir, 1, "ANNA", "ONE");
  testing::writeNodeSetup(dir, 2, "BERT", "TWO");
  auto a = startCaller(dir, {"/NODE", "1", "/STDIO"});
  auto b = startCaller(dir, {"/NODE", "2", "/STDIO"});
  // Both sit at the same prompts at the same time, so both choose their seat before either is saved.
  for (const Step& s : {kNewPlayerSteps[0], kNewPlayerSteps[1], kNewPlayerSteps[2]}) {
    ASSERT_TRUE(sees(*a, s.prompt));
    ASSERT_TRUE(sees(*b, s.prompt));
    a->type(s.keys);
    b->type(s.keys);
  }
  ASSERT_TRUE(sees(*a, " Selection? =>"));
  ASSERT_TRUE(sees(*b, " Selection? =>"));
  a->type("Q");
  b->type("Q");
  EXPECT_EQ(a->waitForExit(20000), 0);
  EXPECT_EQ(b->waitForExit(20000), 0);

  PlayerTable players = readPlayers(dir);
  int anna = 0, bert = 0;
  for (int slot = 1; slot <= kPlayerSlots; ++slot) {
    if (players[slot].PlayerNo != slot) continue;
    if (players[slot].UserName.str().substr(0, 8) == "Anna One") anna = slot;
    if (players[slot].UserName.str().substr(0, 8) == "Bert Two") bert = slot;
  }
  ASSERT_NE(anna, 0);
  ASSERT_NE(bert, 0);
  EXPECT_NE(anna, bert);
  // Each has his own ship, owned by his own slot.
  ASSERT_NE(players[anna].ShipNo, players[bert].ShipNo);
  EXPECT_EQ(readShip(dir, players[anna].ShipNo).Owner, anna);
  EXPECT_EQ(readShip(dir, players[bert].ShipNo).Owner, bert);
  EXPECT_EQ(readBytes(dir + "/Player.cnt").substr(0, 1), "2");
}

}  // namespace
}  // namespace vt
