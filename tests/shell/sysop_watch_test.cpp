// The sysop at another terminal: a caller plays on node 2 over a pseudo-terminal while `Vt4471 /WATCH 2`
// runs on a second pseudo-terminal of 25 rows, as a sysop's xterm would show it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "game_dir_setup.h"
#include "platform/pstring.h"
#include "store/player_record.h"
#include "support/scripted_caller.h"
#include "support/game_dir.h"
#include "support/scripted_login.h"
#include "run_program.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;
using testing::VtermScreen;

const std::string kDoor = VT_BUILD_DIR "/Vt4471";

// The minutes the status line shows, -1 when it shows none.
int minutesShown(const VtermScreen& s) {
  std::string row = s.row(25);
  std::size_t at = row.find("Time:");
  if (at == std::string::npos) return -1;
  return std::atoi(row.c_str() + at + 5);
}

class SysopWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-watch");
    testing::prepareGameDir(dir);
    testing::writeNodeSetup(dir, 2, "JOHN", "SMITH");
  }
  void TearDown() override { testing::removeTree(dir); }

  // A stranger on node 2 takes a ship and reaches the main menu.
  void callerToMainMenu(ScriptedCaller& caller) {
    caller.useProgram(kDoor);
    caller.start(dir, {"/STDIO", "/NODE", "2"});
    ASSERT_TRUE(caller.waitForText("Who is Requesting a Starship ?")) << caller.screenText();
    caller.type("\r");
    ASSERT_TRUE(caller.waitForText("What Will You Name Your Ship ?")) << caller.screenText();
    caller.type("Enterprise\r");
    ASSERT_TRUE(caller.waitForText("Would You Like to Use ANSI SOUND??")) << caller.screenText();
    caller.type("n");
    ASSERT_TRUE(testing::toMainMenu(caller)) << caller.screenText();
  }

  void attach(ScriptedCaller& sysop) {
    sysop.useUtf8();
    sysop.useProgram(kDoor);
    sysop.start(dir, {"/WATCH", "2"});
  }

  std::string dir;
};

TEST_F(SysopWatch, TheSysopWatchesBoostsChatsWithAndHangsUpACaller) {
  ScriptedCaller caller(ScriptedCaller::Line::StdioPty);
  ASSERT_NO_FATAL_FAILURE(callerToMainMenu(caller));
  struct stat st {};
  ASSERT_EQ(::lstat((dir + "/Watch2.Sck").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ScriptedCaller sysop(ScriptedCaller::Line::StdioPty, 25);
  attach(sysop);
  ASSERT_TRUE(sysop.waitFor([](const VtermScreen& s) {
    return s.shows("Selection? =>") && s.row(25).find(" John Smith ") == 0 && minutesShown(s) > 0 &&
           s.row(25).find("Node 2") != std::string::npos;
  })) << sysop.screenText();

  // F2: ten more minutes on the status line.
  int before = 0;
  sysop.waitFor([&](const VtermScreen& s) { return (before = minutesShown(s)) > 0; });
  sysop.send("\x1bOQ");
  ASSERT_TRUE(sysop.waitFor([&](const VtermScreen& s) { return minutesShown(s) >= before + 9; }))
      << sysop.screenText();

  // F1 opens the chat on both screens; each side reads the other's words.
  sysop.send("\x1bOP");
  ASSERT_TRUE(caller.waitForText("The SySop Wants To Chat  !!!!")) << caller.screenText();
  ASSERT_TRUE(sysop.waitForText("The SySop Wants To Chat  !!!!")) << sysop.screenText();
  int atChat = 0;
  sysop.waitFor([&](const VtermScreen& s) { return (atChat = minutesShown(s)) > 0; });
  caller.type("hello sysop\r");
  EXPECT_TRUE(sysop.waitForText("hello sysop")) << sysop.screenText();
  sysop.type("hi john, how goes it");
  EXPECT_TRUE(caller.waitForText("hi john, how goes it")) << caller.screenText();
  EXPECT_TRUE(sysop.waitForText("hi john, how goes it"));

  // Esc ends it; the caller is back at the menu with the minutes he had.
  sysop.send("\x1b");
  ASSERT_TRUE(testing::toMainMenu(caller)) << caller.screenText();
  ASSERT_TRUE(sysop.waitFor([](const VtermScreen& s) { return !s.shows("The SySop Wants To Chat"); }));
  int after = 0;
  sysop.waitFor([&](const VtermScreen& s) { return (after = minutesShown(s)) > 0; });
  EXPECT_LE(after, atChat);
  EXPECT_GE(after, atChat - 1) << "only a minute tick outside the chat may count";

  // F10: the normal goodbye, the player saved, the socket gone, and the watcher told.
  sysop.send("\x1b[21~");
  EXPECT_TRUE(caller.waitForText("Returning to")) << caller.screenText();
  EXPECT_EQ(caller.waitForExit(20000), 0);
  EXPECT_EQ(sysop.waitForExit(20000), 0);
  EXPECT_NE(sysop.transcript().find("The visit on node 2 has ended."), std::string::npos) << sysop.transcript();
  EXPECT_NE(::lstat((dir + "/Watch2.Sck").c_str(), &st), 0);

  std::ifstream in(dir + "/Player.dta", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  PlayerTable players{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), players);
  bool saved = false;
  for (const auto& p : players) saved = saved || p.UserName.str().rfind("John Smith", 0) == 0;
  EXPECT_TRUE(saved);
}

TEST_F(SysopWatch, ASecondDoorOnTheSameNodeAndAWatcherThatDropsLeaveTheCallerAlone) {
  ScriptedCaller caller(ScriptedCaller::Line::StdioPty);
  ASSERT_NO_FATAL_FAILURE(callerToMainMenu(caller));

  // A second door with the same node number: it plays on, unwatched, and says why.
  ScriptedCaller second(ScriptedCaller::Line::StdioPipes);
  second.useProgram(kDoor);
  second.start(dir, {"/STDIO", "/NODE", "2"});
  const std::string refusal = "Node 2 cannot be watched: another Vt4471 is running as node 2";
  std::string logText;
  for (int i = 0; i < 400 && logText.find(refusal) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // between looks at the log
    std::ifstream log(dir + "/Vt4471.log");
    logText.assign(std::istreambuf_iterator<char>(log), {});
  }
  EXPECT_NE(logText.find(refusal), std::string::npos) << logText;
  second.hangUp();
  EXPECT_EQ(second.waitForExit(20000), 0);

  // A watcher killed outright, then a new one: the caller's game goes on and the socket is still ours.
  {
    ScriptedCaller sysop(ScriptedCaller::Line::StdioPty, 25);
    attach(sysop);
    ASSERT_TRUE(sysop.waitForText("Selection? =>")) << sysop.screenText();
    sysop.signal(SIGKILL);
  }
  caller.type("U");
  ASSERT_TRUE(testing::toMainMenu(caller)) << caller.screenText();
  ScriptedCaller sysop(ScriptedCaller::Line::StdioPty, 25);
  attach(sysop);
  ASSERT_TRUE(sysop.waitForText("Selection? =>")) << sysop.screenText();
  sysop.send("\x1d");  // Ctrl-] detaches
  EXPECT_EQ(sysop.waitForExit(20000), 0);
  EXPECT_NE(sysop.transcript().find("Detached from node 2"), std::string::npos);

  EXPECT_TRUE(testing::quitToBbs(caller)) << caller.screenText();
  EXPECT_EQ(caller.waitForExit(20000), 0);
}

// The sysop's own screen in a local run, read from the door's screen dumps.
bool localScreenComes(ScriptedCaller& run, std::string_view text) {
  for (int i = 0; i < 400; ++i) {
    if (run.localScreenShows(text)) return true;
    if (!run.running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // between dumps, not a sync point
  }
  return false;
}

std::string localRows(ScriptedCaller& run) {
  std::string s;
  for (const auto& r : run.localScreen()) s += "|" + r + "\n";
  return s;
}

TEST(LocalConsole, TheStatusLineShowsALocalRunAndF1ChatsWithNobody) {
  std::string tmp = testing::makeTempDir("vt4471-localchat");
  std::string dir = tmp + "/game";
  auto prepared = testing::runProgram("/bin/bash", {"scripts/prepare-game.sh", VT_BUILD_DIR, dir, "Pat Sysop"}, VT_SOURCE_DIR);
  ASSERT_EQ(prepared.exitCode, 0) << prepared.err;
  {
    ScriptedCaller run(ScriptedCaller::Line::StdioPty, 25);
    run.useProgram(kDoor);
    run.start(dir, {"john", "smith"});
    ASSERT_TRUE(localScreenComes(run, "Who is Requesting a Starship ?")) << localRows(run);
    std::string status = run.localScreenRow(25);
    EXPECT_EQ(status.find(" John Smith "), 0u) << status;
    EXPECT_NE(status.find("Local"), std::string::npos) << status;
    EXPECT_NE(status.find("Node 0"), std::string::npos) << status;
    // F1 ends the name prompt; after the chat's two seconds the login goes on below its line.
    run.send("\x1bOP");
    ASSERT_TRUE(localScreenComes(run, "What Will You Name Your Ship ?")) << localRows(run);
    EXPECT_EQ(run.localScreenRow(1), " Want to Chat with yourself aye???") << localRows(run);
  }
  testing::removeTree(tmp);
}

}  // namespace
}  // namespace vt
