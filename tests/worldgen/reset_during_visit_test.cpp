// A universe is never remade under a caller who is playing: the door holds the visit lock from start-up
// to shut-down, and Worldgen refuses while it does.
#include <gtest/gtest.h>

#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/test_env.h"
#include "worldgen_process.h"

namespace vt {
namespace {

TEST(GameReset, RefusedWhileADoorVisitRunsAndAllowedAfterIt) {
  std::string dir = testing::makeTempDir("vt4471-busy");
  const std::string worldgen = VT_BUILD_DIR "/Worldgen";
  ASSERT_EQ(testing::runProgram(worldgen, {"--seed", "7", "Pat Sysop"}, dir).exitCode, 0);
  testing::installLocalNode(dir);
  std::string map = testing::readFileBytes(dir + "/Galaxy.dta");

  {
    testing::ScriptedCaller caller(testing::ScriptedCaller::Line::StdioPipes);
    caller.start(dir, {"/STDIO", "john", "smith"});
    ASSERT_TRUE(caller.waitForText("Who is Requesting a Starship ?")) << caller.screenText();
    testing::ProcessResult busy = testing::runProgram(worldgen, {"--seed", "8", "Pat Sysop"}, dir);
    EXPECT_NE(busy.exitCode, 0);
    EXPECT_NE(busy.err.find("in use"), std::string::npos) << busy.err;
    EXPECT_EQ(testing::readFileBytes(dir + "/Galaxy.dta"), map);
    caller.hangUp();
    EXPECT_EQ(caller.waitForExit(), 0);
  }

  EXPECT_EQ(testing::runProgram(worldgen, {"--seed", "8", "Pat Sysop"}, dir).exitCode, 0);
  EXPECT_NE(testing::readFileBytes(dir + "/Galaxy.dta"), map);
  testing::removeTree(dir);
}

}  // namespace
}  // namespace vt
