// Real runs of the door on one game directory: a player plays on one node at a time, the same new name
// typed on two nodes gives one player, a refused write is told to the caller, and a damaged universe is
// closed for maintenance instead of played on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/login.h"
#include "shell/save_failure.h"
#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"
#include "support/universe_audit.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

// Runs real door processes against a fresh universe in a temporary directory and follows them
// through the text on their screens. Tests type only after the expected prompt has shown, which
// fixes the order in which two processes reach the shared files. What the caller was told is then
// compared with the exit code, the log and the game files. The audit must run after the doors have
// exited, so that it reads files no visit is still changing.
class OneNodePerPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-seat");
    ASSERT_TRUE(testing::makeUniverse(dir, 21));
    testing::installLocalNode(dir);
  }
  // Runs even when an ASSERT ended the test early, so the directory is removed either way.
  void TearDown() override { testing::removeTree(dir); }

  // Records a failure with the screen text but cannot end the test itself; callers wrap it in
  // ASSERT_TRUE where going on would make no sense.
  bool see(ScriptedCaller& c, std::string_view text) {
    if (c.waitForText(text)) return true;
    ADD_FAILURE() << "never saw \"" << text << "\"; the screen:\n" << c.screenText();
    return false;
  }
  void expectSound(int players) {
    testing::UniverseAudit a = testing::auditUniverse(dir, false);
    for (const std::string& v : a.violations) ADD_FAILURE() << v;
    EXPECT_EQ(a.seatedPlayers, players);
    EXPECT_EQ(a.leakedNumbers, 0);
  }
  std::string dir;
};

// The first short visit creates the player, so both later logins find an existing one. Caller a is
// at the main menu before b starts, which makes b the one to be refused.
TEST_F(OneNodePerPlayer, SecondLoginIsRefusedAndTheFirstVisitGoesOn) {
  ScriptedCaller first(ScriptedCaller::Line::StdioPipes);
  first.start(dir, {"/STDIO", "john", "smith"});
  ASSERT_TRUE(testing::newPlayerQuits(first));
  ASSERT_EQ(first.waitForExit(), 0);

  ScriptedCaller a(ScriptedCaller::Line::StdioPipes);
  a.start(dir, {"/STDIO", "john", "smith"});
  ASSERT_TRUE(see(a, "Would You Like to Use ANSI SOUND??"));
  a.type("n");
  ASSERT_TRUE(testing::toMainMenu(a));

  ScriptedCaller b(ScriptedCaller::Line::StdioPipes);
  b.start(dir, {"/STDIO", "john", "smith"});
  ASSERT_TRUE(see(b, kPlayingElsewhereText));
  // A refusal is an orderly end of the visit, so the exit code is 0.
  EXPECT_EQ(b.waitForExit(), 0);
  EXPECT_NE(testing::readFileBytes(dir + "/Vt4471.log").find("already playing"), std::string::npos);

  // The first visit plays on: aboard, out again, home.
  a.type("B");
  ASSERT_TRUE(see(a, "<Navigation>"));
  a.type("X");
  ASSERT_TRUE(see(a, "Do You Want Exit Your Ship ??"));
  a.type("Y");
  ASSERT_TRUE(testing::toMainMenu(a));
  a.type("Q");
  ASSERT_TRUE(see(a, "Returning to"));
  EXPECT_EQ(a.waitForExit(), 0);
  expectSound(1);
  EXPECT_EQ(testing::auditUniverse(dir, true).violations.size(), 0u);
}

TEST_F(OneNodePerPlayer, SameNewNameOnTwoNodesGivesOnePlayer) {
  ScriptedCaller a(ScriptedCaller::Line::StdioPipes), b(ScriptedCaller::Line::StdioPipes);
  a.start(dir, {"/STDIO", "ann", "lee"});
  b.start(dir, {"/STDIO", "ann", "lee"});
  // Both callers are brought to the ship name prompt before either answers, so both were taken for
  // new players. The clash must therefore be caught when the seat is made, not at login.
  for (ScriptedCaller* c : {&a, &b}) {
    ASSERT_TRUE(see(*c, "Who is Requesting a Starship ?"));
    c->type("\r");
    ASSERT_TRUE(see(*c, "What Will You Name Your Ship ?"));
  }
  a.type("First\r");
  // Waiting for a's seat before b answers decides the winner; without it either could come first.
  ASSERT_TRUE(see(a, "Would You Like to Use ANSI SOUND??"));
  b.type("Second\r");
  ASSERT_TRUE(see(b, kPlayingElsewhereText));
  EXPECT_EQ(b.waitForExit(), 0);
  a.type("n");
  ASSERT_TRUE(testing::toMainMenu(a));
  a.type("Q");
  EXPECT_EQ(a.waitForExit(), 0);
  expectSound(1);
}

TEST_F(OneNodePerPlayer, RefusedSeatIsToldAndLeavesNoPlayerBehind) {
  // A player file the door cannot write (here a directory stands in its place).
  std::filesystem::create_directory(dir + "/Player.dta");
  // Taken before the door starts, to show afterwards that the failed seat used up no ship number.
  std::string counter = testing::readFileBytes(dir + "/Ship.ndx");
  ScriptedCaller c(ScriptedCaller::Line::StdioPipes);
  c.start(dir, {"/STDIO", "sam", "orr"});
  ASSERT_TRUE(see(c, "Who is Requesting a Starship ?"));
  c.type("\r");
  ASSERT_TRUE(see(c, "What Will You Name Your Ship ?"));
  c.type("Lost\r");
  ASSERT_TRUE(see(c, kSaveFailedText));
  EXPECT_TRUE(see(c, kSaveFailedAdvice));
  EXPECT_EQ(c.waitForExit(), 0);
  // A failed write must not be reported to the caller as a lack of free seats.
  EXPECT_FALSE(c.sees("this game is full"));
  std::string log = testing::readFileBytes(dir + "/Vt4471.log");
  EXPECT_NE(log.find("Player.dta"), std::string::npos) << log;
  // No ship was issued for the seat that never came.
  EXPECT_EQ(testing::readFileBytes(dir + "/Ship.ndx"), counter);
  EXPECT_TRUE(testing::readFileBytes(dir + "/Ship.del").empty());
}

TEST_F(OneNodePerPlayer, DamagedUniverseIsClosedForMaintenance) {
  struct Case {
    const char* file;
    std::size_t keep;
    // A whole map is 100 * 2400 * 5 = 1,200,000 bytes, so 600000 keeps just half of it.
    const char* logged;
  } cases[] = {{"Galaxy.dta", 600000, "Galaxy.dta has 600000 bytes"}, {"Player.dta", 4000, "Player.dta has 4000 bytes"}};
  for (const Case& k : cases) {
    std::string path = dir + "/" + k.file;
    bool existed = std::filesystem::exists(path);
    std::string kept = existed ? testing::readFileBytes(path) : "";
    // Opening in append mode creates a missing file and leaves an existing one intact; resize_file
    // would throw if there were none.
    std::ofstream(path, std::ios::binary | std::ios::app).close();
    std::filesystem::resize_file(path, k.keep);
    ScriptedCaller c(ScriptedCaller::Line::StdioPipes);
    c.start(dir, {"/STDIO", "john", "smith"});
    ASSERT_TRUE(see(c, "closed for maintenance")) << k.file;
    EXPECT_EQ(c.waitForExit(), 0);
    EXPECT_NE(testing::readFileBytes(dir + "/Vt4471.log").find(k.logged), std::string::npos) << k.file;
    EXPECT_EQ(std::filesystem::file_size(path), k.keep) << "the door changed " << k.file;
    // Undoes the damage before the next case, so that its refusal can only come from its own file.
    if (existed) std::ofstream(path, std::ios::binary | std::ios::trunc) << kept;
    else std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace vt
