// Several real processes on one game directory: news lines, hall-of-fame entries, messages and
// alliance deposits made by any node are never lost while other nodes rewrite the same files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/dos_text.h"
#include "store/alliance_file.h"
#include "store/news.h"
#include "store/player_messages.h"
#include "support/news_stress_check.h"
#include "support/test_env.h"

// POSIX leaves it to the program to declare this variable; posix_spawn() hands it to the nodes as
// their environment.
extern char** environ;

namespace vt {
namespace {

using testing::TestEnv;

// With 8 nodes making 60 entries each, the tests expect 480 in total.
constexpr int kNodes = 8;
constexpr int kCount = 60;

// Runs kNodes drivers at once in the game directory; returns what each printed.
std::vector<std::string> runNodes(const TestEnv& env, const std::string& mode) {
  std::string driver = std::string(VT_BUILD_DIR) + "/drivers/store_files_stress";
  std::vector<pid_t> pids;
  std::vector<std::string> outputs;
  // Every node is started before the first one is waited for; waiting inside this loop would run
  // them one after another and test nothing shared.
  for (int id = 1; id <= kNodes; ++id) {
    std::string out = env.path("out-" + mode + std::to_string(id) + ".txt");
    outputs.push_back(out);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the node's standard output to a file of its own, so the nodes' lines cannot mix and no
    // node stalls on a full pipe while this process waits.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string idText = std::to_string(id), countText = std::to_string(kCount);
    // The array only points into these strings, so they have to live until posix_spawn() returns.
    // The null pointer ends the argument list.
    std::vector<char*> argv = {driver.data(), const_cast<char*>(env.dir().c_str()), const_cast<char*>(mode.c_str()),
                               idText.data(), countText.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, driver.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "node exited with status " << status;
  }
  std::vector<std::string> printed;
  // Read only after all nodes have exited, when their output is complete.
  for (const auto& out : outputs) {
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    printed.push_back(ss.str());
  }
  return printed;
}

std::vector<std::string> linesOf(const std::string& text) { return splitTextLines(text); }

TEST(FilesStress, NoNewsLineIsLostWhileOtherNodesTrim) {
  TestEnv env;  // the nodes use the real clock; only the directory is shared
  runNodes(env, "news");
  testing::NewsFileTally news = testing::tallyNewsFile();
  EXPECT_TRUE(news.faults.empty()) << news.faults.front();
  EXPECT_EQ(news.times.size(), static_cast<std::size_t>(kNodes * kCount));
  // The total shows that no line was lost, and the count for each key that none was written twice.
  for (const auto& [key, times] : news.times) EXPECT_EQ(times, 1) << key.first << "/" << key.second;
}

TEST(FilesStress, EveryHallOfFameEntryGetsItsOwnLine) {
  TestEnv env;
  auto printed = runNodes(env, "hof");
  std::set<int> numbers;
  for (const auto& out : printed)
    for (const auto& l : linesOf(out)) EXPECT_TRUE(numbers.insert(std::stoi(l)).second) << "entry " << l << " twice";
  // 480 different numbers with 1 as the lowest and 480 as the highest leave no room for a gap.
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kNodes * kCount));
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kNodes * kCount);
  testing::HallOfFameTally fame = testing::tallyHallOfFame();
  EXPECT_TRUE(fame.faults.empty()) << fame.faults.front();
  EXPECT_EQ(fame.users.size(), static_cast<std::size_t>(kNodes * kCount));
}

TEST(FilesStress, EveryMessageIsCollectedOnceOrStillWaits) {
  TestEnv env;
  auto printed = runNodes(env, "msg");
  // A multiset keeps repeats, so a message collected by two nodes, or collected and still waiting
  // in the file, shows up as a count of 2.
  std::multiset<std::string> got;
  for (const auto& out : printed)
    for (const auto& l : linesOf(out)) got.insert(l);
  std::vector<std::string> rest;
  readTextLines("Player.Msg", &rest);
  for (const auto& l : rest) {
    PlayerMessage m;
    ASSERT_TRUE(parsePlayerMessage(l, &m)) << l;
    got.insert(m.Text);
  }
  EXPECT_EQ(got.size(), static_cast<std::size_t>(kNodes * kCount));
  for (int id = 1; id <= kNodes; ++id)
    for (int i = 1; i <= kCount; ++i) {
      std::string text = "from" + std::to_string(id) + "-" + std::to_string(i);
      EXPECT_EQ(got.count(text), 1u) << text;
    }
}

TEST(FilesStress, DepositsAddUpAndClaimsDiffer) {
  TestEnv env;
  // Alliance 1 is formed on the nodes' day (they run on the real clock), so that no node's claim
  // hands its number out again that day.
  env.setClock(newPosixEnv(env.dir())->now());
  AllianceRecord r;
  readAlliance(1, r);
  writeAlliance(1, 1, 0.0, "Shared", "pw", "", r);
  auto printed = runNodes(env, "alliance");
  // The nodes' deposits must add up to 8 x 60 = 480; one overwritten by another node would leave
  // the sum short.
  EXPECT_DOUBLE_EQ(allianceTreasury(1), kNodes * kCount);
  std::set<int> claims;
  for (const auto& out : printed)
    for (const auto& l : linesOf(out)) {
      // rfind() with position 0 matches only at the start of the line, and the number follows the
      // six characters of the prefix.
      ASSERT_EQ(l.rfind("claim ", 0), 0u) << l;
      int n = std::stoi(l.substr(6));
      // Number 1 belongs to the shared alliance, so a claim has to lie above it.
      EXPECT_GT(n, 1);
      EXPECT_TRUE(claims.insert(n).second) << "alliance " << n << " claimed twice";
    }
  EXPECT_EQ(claims.size(), static_cast<std::size_t>(kNodes));
}

}  // namespace
}  // namespace vt
