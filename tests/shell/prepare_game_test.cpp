// scripts/prepare-game.sh, as `make play` runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos_text.h"
#include "pty_run.h"
#include "run_program.h"
#include "support/test_env.h"

namespace vt {
namespace {

// A file that cannot be opened comes back as an empty string, so a configuration the script failed
// to write is caught by the line count below.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The script runs three times on one directory: on a fresh one, on one holding an edited
// configuration in lower case, and on one whose configuration was removed, which the door then
// plays in.
TEST(PrepareGame, WritesALocalConfigurationOnceAndTheDoorRunsInIt) {
  std::string tmp = testing::makeTempDir("vt4471-prepare");
  std::string game = tmp + "/game";
  auto r = testing::runProgram("/bin/bash", {"scripts/prepare-game.sh", VT_BUILD_DIR, game, "John Smith"}, VT_SOURCE_DIR);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::string cfg = slurp(game + "/Vt4471.CFG");
  auto lines = splitTextLines(cfg);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_NE(cfg.find("\r\n"), std::string::npos);
  EXPECT_EQ(lines[3], "John Smith");
  EXPECT_EQ(lines[5], ".");
  EXPECT_EQ(lines[10], "0 60");

  // Shipped files are there; nothing the game directory holds is overwritten.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(VT_SOURCE_DIR "/assets", ec))
    if (e.is_regular_file()) EXPECT_TRUE(std::filesystem::exists(game + "/" + e.path().filename().string())) << e.path();
  // A configuration under another letter case counts as the game's own and is kept.
  std::filesystem::remove(game + "/Vt4471.CFG");
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the script looks for it.
  std::ofstream(game + "/vt4471.cfg", std::ios::binary) << "edited\r\n";
  r = testing::runProgram("/bin/bash", {"scripts/prepare-game.sh", VT_BUILD_DIR, game, "John Smith"}, VT_SOURCE_DIR);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(slurp(game + "/vt4471.cfg"), "edited\r\n");
  EXPECT_FALSE(std::filesystem::exists(game + "/Vt4471.CFG"));

  // With the edited file gone the next run has no configuration to keep, so the door does not
  // start on the single line "edited".
  std::filesystem::remove(game + "/vt4471.cfg");
  r = testing::runProgram("/bin/bash", {"scripts/prepare-game.sh", VT_BUILD_DIR, game, "John Smith"}, VT_SOURCE_DIR);
  // An exit code of 0 also shows that the door left by itself, since runOnPty reports -1 for a run
  // it had to kill.
  testing::PtyRun run = testing::runOnPty(VT_BUILD_DIR "/Vt4471", {"john", "smith"}, game, 30000,
                                         testing::newPlayerWhoQuits());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("Returning"), std::string::npos);
  testing::removeTree(tmp);
}

}  // namespace
}  // namespace vt
