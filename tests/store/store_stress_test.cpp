// Several real processes on one game directory (tests/drivers/store_stress.cpp): nothing issued twice,
// nothing lost. The same run without locks and merges must lose data, and a news line or hall-of-fame
// entry taken out afterwards must be missed, or the check proves nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"

extern char** environ;

namespace vt {
namespace {

// Runs the driver; with `errors`, its standard error goes to that file.
int runDriver(const std::vector<std::string>& args, bool wait, pid_t* pidOut = nullptr,
              const std::string& errors = "") {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/store_stress";
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  if (pidOut) *pidOut = pid;
  if (!wait) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts `workers` processes at once in a new game directory and returns the directory.
std::string hammer(int workers, int operations, bool lastWriterWins) {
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
  return dir;
}

int stress(int workers, int operations, bool lastWriterWins) {
  std::string dir = hammer(workers, operations, lastWriterWins);
  int result = runDriver({"check", dir, std::to_string(workers)}, true);
  testing::removeTree(dir);
  return result;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(StoreStress, SixNodesLoseNothing) { EXPECT_EQ(stress(6, 160, false), 0); }

// With this many nodes the player table's saves race, and nodes write each other's waiting saves
// (Player.Que): every count still adds up exactly.
TEST(StoreStress, TwentyNodesSavingThroughTheQueueLoseNothing) {
  std::string dir = hammer(20, 150, false);
  EXPECT_EQ(runDriver({"check", dir, "20"}, true), 0);
  struct stat st;
  EXPECT_EQ(::stat((dir + "/Player.Que").c_str(), &st), 0) << "no save waited in the queue";
  testing::removeTree(dir);
}

// The news file and the hall of fame have no last-writer-wins switch; the other stores lose here.
TEST(StoreStress, LastWriterWinsLosesData) { EXPECT_EQ(stress(6, 400, true), 1); }

TEST(StoreStress, CheckMissesNoNewsLineOrFameEntry) {
  std::string dir = hammer(3, 80, false);
  std::string errors = dir + "/check.err";
  ASSERT_EQ(runDriver({"check", dir, "3"}, true, nullptr, errors), 0) << fileText(errors);
  struct Case {
    const char* file;
    std::string (*change)(std::string);
    const char* expected;
  } cases[] = {
      {"Vt4471.Nws", [](std::string t) { return t.substr(t.find('\n') + 1); }, "lost"},
      {"Vt4471.Nws", [](std::string t) { return t + t.substr(0, t.find('\n') + 1); }, "2 times"},
      {"Vt4471.Nws", [](std::string t) { return t.substr(0, t.size() - 3); }, "ends inside a line"},
      {"Vt4471.hof", [](std::string t) { return t.substr(t.find('\n') + 1); }, "hall of fame has"},
      {"Vt4471.hof", [](std::string t) {
         t[60] = 'x';  // inside the first entry's worth
         return t;
       }, "malformed"},
  };
  for (const Case& c : cases) {
    std::string path = dir + "/" + c.file;
    std::string kept = fileText(path);
    ASSERT_FALSE(kept.empty()) << c.file;
    writeText(path, c.change(kept));
    EXPECT_EQ(runDriver({"check", dir, "3"}, true, nullptr, errors), 1) << c.file << ": " << c.expected;
    EXPECT_NE(fileText(errors).find(c.expected), std::string::npos) << fileText(errors);
    writeText(path, kept);
  }
  testing::removeTree(dir);
}

// Nodes killed with kill -9 wherever they are (inside a rewrite between its temporary file and the
// rename, holding a lock, between an append and its flush, creating the player file of a new
// universe) leave every file whole and no lock held, round after round. Each node is killed once the
// news file has grown by a few more lines, so the moments fall wherever the nodes happen to be.
TEST(StoreStress, KilledNodesLeaveSoundFiles) {
  constexpr int kNodes = 6;
  std::string dir = testing::makeTempDir("vtkill");
  ASSERT_EQ(runDriver({"setup", dir, std::to_string(kNodes), "--fresh"}, true), 0);
  std::string news = dir + "/Vt4471.Nws";
  auto newsBytes = [&] {
    struct stat st;
    return ::stat(news.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0L;
  };
  for (int round = 0; round < 4; ++round) {
    std::vector<pid_t> pids(kNodes);
    for (int w = 1; w <= kNodes; ++w) runDriver({"run", dir, std::to_string(w), "1000000"}, false, &pids[w - 1]);
    for (int w = 0; w < kNodes; ++w) {
      long until = newsBytes() + 22 * (1 + w % 3);
      while (newsBytes() < until) ::usleep(1000);  // waits for the nodes' progress, not for a time
      ::kill(pids[w], SIGKILL);
      int status = 0;
      ::waitpid(pids[w], &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status)) << "node " << w + 1 << " ended before it was killed";
    }
    std::string errors = dir + "/sound.err";
    ASSERT_EQ(runDriver({"sound", dir}, true, nullptr, errors), 0) << "round " << round << ": " << fileText(errors);
  }
  struct stat st;
  ASSERT_EQ(::stat((dir + "/Player.dta").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 9300);
  testing::removeTree(dir);
}

}  // namespace
}  // namespace vt
