// Temporary files of a replace that a dead process left behind go at the next start of a program; a
// living process's file and files that only look alike stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/stale_files.h"
#include "support/test_env.h"

namespace vt {
namespace {

TEST(StaleFiles, OwnerIsReadFromTheName) {
  EXPECT_EQ(tempFileOwner(".vt123-0-Player.dta"), 123);
  EXPECT_EQ(tempFileOwner(".vt9-17-Vt4471.Nws"), 9);
  for (const char* other : {"Player.dta", ".vt-0-Player.dta", ".vt12-Player.dta", ".vt12-x-Player.dta", ".vt12-3-",
                            ".vtx1-0-a", "vt12-0-a"})
    EXPECT_EQ(tempFileOwner(other), 0) << other;
}

TEST(StaleFiles, OnlyThoseOfDeadProcessesGo) {
  testing::TestEnv env;
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  std::string mine = ".vt" + std::to_string(getpid()) + "-0-Player.dta";
  std::string gone = ".vt" + std::to_string(dead) + "-4-Galaxy.dta";
  for (const std::string& n : {mine, gone, std::string("Player.dta"), std::string(".vtnotes")}) env.writeFile(n, "x");
  EXPECT_EQ(removeStaleTempFiles(), 1);
  EXPECT_FALSE(env.exists(gone));
  EXPECT_TRUE(env.exists(mine));
  EXPECT_TRUE(env.exists("Player.dta"));
  EXPECT_TRUE(env.exists(".vtnotes"));
}

}  // namespace
}  // namespace vt
