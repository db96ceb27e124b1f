// The door in a real terminal, as a sysop starts it by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pty_run.h"
#include "run_program.h"
#include "support/test_env.h"

namespace vt {
namespace {

const std::string kDoor = VT_BUILD_DIR "/Vt4471";

bool anyRowIs(const std::vector<std::string>& rows, const std::string& text) {
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

std::string dump(const std::vector<std::string>& rows) {
  std::string s;
  for (const auto& r : rows) s += "|" + r + "\n";
  return s;
}

TEST(LocalRun, EmptyDirectoryReportsTheMissingConfiguration) {
  std::string dir = testing::makeTempDir("vt4471-empty");
  testing::PtyRun run = testing::runOnPty(kDoor, {}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.termiosRestored);
  // Readable on the terminal after the program has gone.
  auto rows = testing::terminalRows(run.output, true);
  EXPECT_TRUE(anyRowIs(rows, "Vt4471.CFG File Not Found ... Execution Halted.")) << dump(rows);
  EXPECT_TRUE(anyRowIs(rows, "To Run Local type \"VT4471 Your Name\"")) << dump(rows);
  testing::removeTree(dir);
}

TEST(LocalRun, NamedCallerVisitsAndLeaves) {
  std::string tmp = testing::makeTempDir("vt4471-local");
  std::string game = tmp + "/game";
  auto prepared = testing::runProgram("/bin/bash", {"scripts/prepare-game.sh", VT_BUILD_DIR, game, "Pat Sysop"}, VT_SOURCE_DIR);
  ASSERT_EQ(prepared.exitCode, 0) << prepared.err;

  testing::PtyRun run = testing::runOnPty(kDoor, {"john", "smith"}, game, 30000, testing::newPlayerWhoQuits());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.termiosRestored);
  // What the local screen showed last: the leave-taking and the final ".".
  auto shown = testing::terminalRows(run.output, false);
  EXPECT_TRUE(anyRowIs(shown, "Returning to Local Game")) << dump(shown);
  EXPECT_TRUE(anyRowIs(shown, " .")) << dump(shown);
  // Afterwards the full-screen view is gone but the goodbye of the visit stays on the terminal.
  auto after = testing::terminalRows(run.output, true);
  EXPECT_TRUE(anyRowIs(after, "Returning to Local Game")) << dump(after);
  EXPECT_TRUE(anyRowIs(after, " .")) << dump(after);
  testing::removeTree(tmp);
}

TEST(LocalRun, UnnamedCallerAndMissingTerminalDescription) {
  std::string tmp = testing::makeTempDir("vt4471-visit");
  std::string game = tmp + "/game";
  ASSERT_EQ(testing::runProgram("/bin/bash", {"scripts/prepare-game.sh", VT_BUILD_DIR, game}, VT_SOURCE_DIR).exitCode, 0);
  // A remote caller whose drop-file directory is empty: nobody is named.
  std::filesystem::create_directory(game + "/node1");
  std::string cfg;
  for (std::string l : {"", "0", "2400", "Pat Sysop", "Nightside BBS", "node1", "DORINFO1.DEF", "7", "8", "5", "12 ", "0 3",
                        "1", "1", ""})
    cfg += l + "\r\n";
  std::ofstream(game + "/Vt4471.CFG", std::ios::binary | std::ios::trunc) << cfg;
  testing::PtyRun run = testing::runOnPty(kDoor, {}, game);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.termiosRestored);
  auto after = testing::terminalRows(run.output, true);
  EXPECT_TRUE(anyRowIs(after, "Error.... User Name UNKNOWN !!")) << dump(after);
  EXPECT_TRUE(anyRowIs(after, "Program Terminated.")) << dump(after);
  auto shown = testing::terminalRows(run.output, false);
  EXPECT_FALSE(anyRowIs(shown, "Returning to Nightside BBS")) << dump(shown);

  // Without vt4471.EMU beside the program or in the game directory. The program is copied so that
  // nothing lies beside it.
  std::filesystem::copy_file(kDoor, tmp + "/Vt4471");
  std::filesystem::remove(game + "/vt4471.EMU");
  auto r = testing::runProgram(tmp + "/Vt4471", {"john", "smith"}, game, {"VT4471_NO_PAINT=1"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, " Unable to Load vt4471.EMU..\n");
  testing::removeTree(tmp);
}

}  // namespace
}  // namespace vt
