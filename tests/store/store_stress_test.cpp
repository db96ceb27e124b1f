// Several real processes on one game directory (tests/drivers/store_stress.cpp): nothing issued twice,
// nothing lost. The same run without locks and merges must lose data, or the check proves nothing.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/test_env.h"

extern char** environ;

namespace vt {
namespace {

int runDriver(const std::vector<std::string>& args, bool wait, pid_t* pidOut = nullptr) {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/store_stress";
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  if (pidOut) *pidOut = pid;
  if (!wait) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts `workers` processes at once and returns the check's exit code.
int stress(int workers, int operations, bool lastWriterWins) {
  std::string dir = testing::makeTempDir("vtstress");
  EXPECT_EQ(runDriver({"setup", dir, std::to_string(workers)}, true), 0);
  std::vector<pid_t> pids(workers);
  for (int w = 1; w <= workers; ++w) {
    std::vector<std::string> args{"run", dir, std::to_string(w), std::to_string(operations)};
    if (lastWriterWins) args.push_back("--lww");
    runDriver(args, false, &pids[w - 1]);
  }
  for (pid_t p : pids) {
    int status = 0;
    waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int result = runDriver({"check", dir, std::to_string(workers)}, true);
  testing::removeTree(dir);
  return result;
}

TEST(StoreStress, SixNodesLoseNothing) { EXPECT_EQ(stress(6, 120, false), 0); }

TEST(StoreStress, LastWriterWinsLosesData) { EXPECT_EQ(stress(6, 400, true), 1); }

}  // namespace
}  // namespace vt
