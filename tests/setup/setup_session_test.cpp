// SETUP driven over a real pseudo-terminal with keys and mouse clicks, as a sysop uses it: install into
// a new directory, two game resets (the second keeps the first universe in a backup), a node
// configuration that a door started afterwards reads, a reset refused while that door plays, and a
// local game that hands SETUP's screen back as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "setup_terminal.h"
#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"

namespace vt::testing {
namespace {

namespace fs = std::filesystem;

class SetupSession : public ::testing::Test {
 protected:
  void SetUp() override {
    root = makeTempDir("vt-setup");
    dist = root + "/dist";
    std::string cmd = "'" VT_SOURCE_DIR "/scripts/make-dist.sh' '" VT_BUILD_DIR "' '" + dist + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override { removeTree(root); }

  bool expect(SetupTerminal& t, std::string_view text) {
    if (t.waitForText(text)) return true;
    ADD_FAILURE() << "SETUP never showed \"" << text << "\"; the screen:\n" << t.screenText();
    return false;
  }
  // The main menu again, once the configuration screen has gone.
  bool backAtMenu(SetupTerminal& t) {
    return t.waitWithout("Vantra Door Configuration") && expect(t, " Run Vantra");
  }
  // Waits for a message box and answers it.
  bool answer(SetupTerminal& t, std::string_view text) {
    if (!expect(t, text)) return false;
    t.type("\r");
    return t.waitWithout(text);
  }

  std::string root, dist;
};

std::vector<std::string> rows(SetupTerminal& t) {
  std::vector<std::string> r;
  for (int i = 1; i <= 25; ++i) r.push_back(t.row(i));
  return r;
}

TEST_F(SetupSession, InstallResetConfigureAndRun) {
  std::string game = root + "/game";
  SetupTerminal t;
  t.start(dist);
  ASSERT_TRUE(expect(t, "BBS Door Setup Program"));
  ASSERT_TRUE(expect(t, " Configuration"));

  // Install: keep the source, type the target, which is created.
  t.type("I");
  ASSERT_TRUE(expect(t, " Vantra Door Installation"));
  EXPECT_TRUE(t.sees(dist + "/"));
  t.type("\r");
  t.type(game + "\r");
  ASSERT_TRUE(expect(t, "Directory Created..."));
  ASSERT_TRUE(answer(t, "Installation Begins"));
  ASSERT_TRUE(answer(t, "Installation Complete"));
  ASSERT_TRUE(answer(t, "Select Configuration Next"));
  for (std::string f : {"Vt4471", "VtEvent", "Worldgen", "SETUP", "Vt4471.EMU", "Vt4471.CFG", "UFP.Ans", "BlowUp.Ans"})
    EXPECT_TRUE(fs::exists(game + "/" + f)) << f;
  EXPECT_EQ(readFileBytes(game + "/Vt4471"), readFileBytes(VT_BUILD_DIR "/Vt4471"));

  // Game Reset twice: first from the mouse (a first click highlights, a second chooses), then by its key.
  t.click(5, 5);
  t.click(5, 5);
  ASSERT_TRUE(answer(t, "Confirm Game Reset"));
  ASSERT_TRUE(answer(t, "Game Reset Complete "));
  t.type("g");
  ASSERT_TRUE(answer(t, "Confirm Game Reset"));
  ASSERT_TRUE(answer(t, "Game Reset Complete "));
  std::vector<std::string> backups;
  for (const auto& e : fs::directory_iterator(game))
    if (e.path().filename().string().rfind("Backup-", 0) == 0) backups.push_back(e.path().string());
  ASSERT_EQ(backups.size(), 1u);  // the first reset had no universe to keep
  std::string oldMap = readFileBytes(backups[0] + "/Galaxy.dta");
  EXPECT_EQ(oldMap.size(), readFileBytes(game + "/Galaxy.dta").size());
  EXPECT_FALSE(oldMap.empty());
  EXPECT_NE(oldMap, readFileBytes(game + "/Galaxy.dta"));
  EXPECT_TRUE(fs::exists(backups[0] + "/Galaxies.dta"));

  // Configuration of node 1: the BBS name typed in, the time limit set to a fixed 30 minutes.
  t.type("C");
  ASSERT_TRUE(expect(t, " Vantra Door Configuration"));
  ASSERT_TRUE(expect(t, "  Node 0"));
  t.click(10, 20);  // Configure Next Node: highlight, then choose
  t.click(10, 20);
  ASSERT_TRUE(expect(t, "  Node 1"));
  EXPECT_TRUE(t.sees("Nightside BBS"));  // no file yet: the defaults
  t.click(10, 8);
  t.click(10, 8);
  t.type("Test BBS\r");
  ASSERT_TRUE(expect(t, "Test BBS"));
  t.click(10, 14);
  t.click(10, 14);
  // From line 12 down to line 1, one more step to the defaulted minutes, then up to 30.
  t.type(std::string(11, '\x7f') + "\x7f" + std::string(27, ' ') + "\r");
  ASSERT_TRUE(expect(t, "Defaulted 30 Minutes"));
  t.click(10, 19);
  t.click(10, 19);
  ASSERT_TRUE(backAtMenu(t));
  std::string cfg = readFileBytes(game + "/Vt44711.cfg");
  EXPECT_NE(cfg.find("\r\nTest BBS\r\n"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("\r\n0 30\r\n"), std::string::npos) << cfg;

  {
    // A door on node 1 reads that file: its caller is told the BBS's name on the way out.
    std::ofstream(game + "/DORINFO1.DEF", std::ios::binary)
        << "SOME BBS\r\nPAT\r\nSYSOP\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\nTOWN\r\n1\r\n100\r\n45\r\n";
    ScriptedCaller caller(ScriptedCaller::Line::StdioPty);
    caller.start(game, {"/NODE", "1", "/STDIO"});
    ASSERT_TRUE(caller.waitForText("Who is Requesting a Starship ?")) << caller.screenText();

    // While he plays, a reset is refused and the universe stays.
    std::string map = readFileBytes(game + "/Galaxy.dta");
    t.type("G");
    ASSERT_TRUE(answer(t, "Confirm Game Reset"));
    ASSERT_TRUE(answer(t, "Game Reset refused"));
    EXPECT_EQ(readFileBytes(game + "/Galaxy.dta"), map);

    ASSERT_TRUE(newPlayerQuits(caller));
    EXPECT_TRUE(caller.waitForText("Returning to Test BBS")) << caller.screenText();
    EXPECT_EQ(caller.waitForExit(), 0);
  }

  // Run: the game on SETUP's terminal for the sysop (node 1's "Pat Sysop"), then SETUP's screen again.
  ASSERT_TRUE(expect(t, " Run Vantra"));
  // The error box's last row is the background again: the menu screen is whole.
  ASSERT_TRUE(t.waitFor([](const VtermScreen& s) { return s.row(16) == std::string(80, '\xB0'); }))
      << t.screenText();  // the light shade, CP437 176
  std::vector<std::string> before = rows(t);
  t.type("R");
  ASSERT_TRUE(expect(t, "Who is Requesting a Starship ?"));
  t.type("\r");
  ASSERT_TRUE(expect(t, "What Will You Name Your Ship ?"));
  t.type("Reliant\r");
  ASSERT_TRUE(expect(t, "Would You Like to Use ANSI SOUND??"));
  t.type("n");
  ASSERT_TRUE(t.waitFor([](const VtermScreen& s) { return s.shows("Selection? =>") || s.shows("For Non-Payment"); }));
  if (t.sees("For Non-Payment")) t.type("\r");
  ASSERT_TRUE(expect(t, "Selection? =>"));
  t.type("Q");
  ASSERT_TRUE(t.waitFor([&](const VtermScreen& s) {
    for (int i = 1; i <= 25; ++i)
      if (s.row(i) != before[static_cast<size_t>(i - 1)]) return false;
    return true;
  })) << "SETUP's screen did not come back as it was:\n"
      << t.screenText();

  t.type("q");
  EXPECT_EQ(t.waitForExit(), 0);
}

TEST_F(SetupSession, TooManyMissingFilesAbortAndAMissingWorldgenIsNamed) {
  // Five files missing: each is reported, and the fifth stops the installation.
  fs::remove(dist + "/Ship.ans");
  fs::remove(dist + "/UFP.Ans");
  fs::remove(dist + "/Worldgen");
  fs::remove(dist + "/PlnSurf.ans");
  fs::remove(dist + "/StrbSurf.ans");
  std::string game = root + "/game";
  SetupTerminal t;
  t.start(dist);
  ASSERT_TRUE(expect(t, " Configuration"));
  t.type("I\r" + game + "\r");
  ASSERT_TRUE(answer(t, "Installation Begins"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(answer(t, " File Not Found ")) << i;
  ASSERT_TRUE(answer(t, "Too Many Files Missing"));
  ASSERT_TRUE(answer(t, "Installation Aborted "));
  EXPECT_TRUE(fs::exists(game + "/Vt4471"));  // what was copied stays
  EXPECT_FALSE(fs::exists(game + "/SETUP"));

  // The aborted installation left SETUP in the source directory, which has no Worldgen.
  t.type("G");
  ASSERT_TRUE(answer(t, "Confirm Game Reset"));
  ASSERT_TRUE(expect(t, "Execution Error....."));
  EXPECT_TRUE(t.sees("Worldgen: File not found"));
  t.type("\r");
  ASSERT_TRUE(t.waitWithout("Execution Error"));
  EXPECT_FALSE(t.sees("Game Reset Complete"));
  t.type("Q");
  EXPECT_EQ(t.waitForExit(), 0);
}

TEST_F(SetupSession, SmallTerminalIsToldAndLeftAlone) {
  SetupTerminal t(24, 80);
  t.start(dist);
  EXPECT_EQ(t.waitForExit(), 1);
  EXPECT_TRUE(t.waitForText("at least 80 columns and 25 rows")) << t.transcript();
}

TEST_F(SetupSession, BrokenNodeFileIsReportedAndRewritten) {
  std::ofstream(dist + "/Vt4471.CFG", std::ios::binary) << "\r\nCOM1\r\n2400\r\n";
  SetupTerminal t;
  t.start(dist);
  ASSERT_TRUE(expect(t, " Configuration"));
  t.type("C");
  ASSERT_TRUE(expect(t, "Line 2 of Vt4471.CFG should hold a number."));
  t.type("\r");
  ASSERT_TRUE(expect(t, "  Node 0"));
  std::string toSave;
  for (int i = 0; i < 14; ++i) toSave += "\x1b[B";
  t.type(toSave + "\r");  // down to Exit And Save Data
  ASSERT_TRUE(backAtMenu(t));
  EXPECT_EQ(readFileBytes(dist + "/Vt4471.CFG").substr(0, 9), "\r\n1\r\n2400");
  t.type("\x1b");
  EXPECT_EQ(t.waitForExit(), 0);
}

}  // namespace
}  // namespace vt::testing
