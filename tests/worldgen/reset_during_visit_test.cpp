// A universe is never remade under a caller who is playing: the door holds the visit lock from start-up
// to shut-down, and Worldgen refuses while it does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/scripted_caller.h"
#include "support/test_env.h"
#include "worldgen_process.h"

namespace vt {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GameReset, RefusedWhileADoorVisitRunsAndAllowedAfterIt) {
  std::string dir = testing::makeTempDir("vt4471-busy");
  const std::string worldgen = VT_BUILD_DIR "/Worldgen";
  ASSERT_EQ(testing::runProgram(worldgen, {"--seed", "7", "Pat Sysop"}, dir).exitCode, 0);
  std::ofstream(dir + "/vt4471.EMU", std::ios::binary) << slurp(VT_SOURCE_DIR "/assets/vt4471.EMU");
  std::string cfg;
  for (std::string l : {"", "0", "0", "Pat Sysop", "Nightside BBS", ".", "DORINFO1.DEF", "7", "8", "5", "0 60", "0 0", "1",
                        "1", ""})
    cfg += l + "\r\n";
  std::ofstream(dir + "/Vt4471.CFG", std::ios::binary) << cfg;
  std::string map = slurp(dir + "/Galaxy.dta");

  {
    testing::ScriptedCaller caller(testing::ScriptedCaller::Line::StdioPipes);
    caller.start(dir, {"/STDIO", "john", "smith"});
    ASSERT_TRUE(caller.waitForText("Who is Requesting a Starship ?")) << caller.screenText();
    testing::ProcessResult busy = testing::runProgram(worldgen, {"--seed", "8", "Pat Sysop"}, dir);
    EXPECT_NE(busy.exitCode, 0);
    EXPECT_NE(busy.err.find("in use"), std::string::npos) << busy.err;
    EXPECT_EQ(slurp(dir + "/Galaxy.dta"), map);
    caller.hangUp();
    EXPECT_EQ(caller.waitForExit(), 0);
  }

  EXPECT_EQ(testing::runProgram(worldgen, {"--seed", "8", "Pat Sysop"}, dir).exitCode, 0);
  EXPECT_NE(slurp(dir + "/Galaxy.dta"), map);
  testing::removeTree(dir);
}

}  // namespace
}  // namespace vt
