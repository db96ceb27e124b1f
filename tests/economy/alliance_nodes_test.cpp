// Several real processes on one game directory (tests/drivers/alliance_nodes.cpp): alliances formed
// at the same moment get different numbers, and money moved through one treasury from several nodes,
// also while a member is being removed, adds up to the credit.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "store/player_record.h"
#include "support/game_dir.h"
#include "support/test_env.h"

extern char** environ;

namespace vt {
namespace {

struct Node {
  pid_t pid = -1;
  std::string out;  // file that receives its standard output
};

Node start(const std::vector<std::string>& args, const std::string& out) {
  std::string program = std::string(VT_BUILD_DIR) + "/drivers/alliance_nodes";
  std::vector<std::string> copy = args;
  std::vector<char*> argv{program.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Node node;
  node.out = out;
  if (posix_spawn(&node.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) node.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return node;
}

// Waits for the node; its standard output, or "exit N" when it failed.
std::string finish(const Node& node) {
  if (node.pid < 0) return "not started";
  int status = 0;
  waitpid(node.pid, &status, 0);
  std::string text = testing::readFileBytes(node.out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status)) + " " + text;
  return text;
}

std::string runNode(const std::vector<std::string>& args, const std::string& dir) {
  return finish(start(args, dir + "/node.out"));
}

class AllianceNodes : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing::makeTempDir("vt-alliance-nodes"); }
  void TearDown() override { testing::removeTree(dir); }
  // Sum of the accounts of slots 1..n and the treasury of alliance 1.
  std::pair<double, double> totals(int n) {
    double accounts = 0, treasury = 0;
    std::sscanf(runNode({"total", dir, std::to_string(n)}, dir).c_str(), "%lf %lf", &accounts, &treasury);
    return {accounts, treasury};
  }
  std::string dir;
};

TEST_F(AllianceNodes, AlliancesFormedAtTheSameMomentNeverShareANumber) {
  ASSERT_EQ(runNode({"setup", dir, "0", "0"}, dir), "");
  std::vector<Node> nodes;
  for (int slot = 1; slot <= 6; ++slot)
    nodes.push_back(start({"create", dir, std::to_string(slot)}, dir + "/create" + std::to_string(slot)));
  std::set<int> numbers;
  for (const Node& n : nodes) {
    std::string out = finish(n);
    int number = std::atoi(out.c_str());
    EXPECT_GT(number, 0) << out;
    numbers.insert(number);
  }
  EXPECT_EQ(numbers.size(), 6u);
}

TEST_F(AllianceNodes, DepositsAndWithdrawalsFromSeveralNodesBalanceToTheCredit) {
  const int members = 4;
  ASSERT_EQ(runNode({"setup", dir, std::to_string(members), "50000"}, dir), "");
  auto [accounts0, treasury0] = totals(members);
  ASSERT_EQ(accounts0, members * 100000.0);
  std::vector<Node> nodes;
  for (int slot = 1; slot <= members; ++slot)
    nodes.push_back(start({"money", dir, std::to_string(slot), "60", std::to_string(slot * 7919)},
                          dir + "/money" + std::to_string(slot)));
  for (const Node& n : nodes) EXPECT_EQ(finish(n).rfind("refused", 0), 0u);
  auto [accounts, treasury] = totals(members);
  EXPECT_EQ(accounts + treasury, accounts0 + treasury0);
  EXPECT_GE(treasury, 0);
}

TEST_F(AllianceNodes, AMemberRemovedWhileHeMovesMoneyLosesNothingAndStaysOut) {
  ASSERT_EQ(runNode({"setup", dir, "2", "100000"}, dir), "");
  auto [accounts0, treasury0] = totals(2);
  Node mover = start({"money", dir, "2", "400", "17"}, dir + "/mover");
  Node chief = start({"remove", dir, "1", "2"}, dir + "/chief");
  EXPECT_EQ(finish(chief), "");
  std::string moved = finish(mover);
  EXPECT_EQ(moved.rfind("refused", 0), 0u) << moved;
  auto [accounts, treasury] = totals(2);
  EXPECT_EQ(accounts + treasury, accounts0 + treasury0);
  // The member's own save at the end of his visit does not bring the membership back.
  std::string bytes = testing::readFileBytes(dir + "/Player.dta");
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
  EXPECT_EQ(t[2].Alliance, 0) << "slot 2 is in the alliance again";
  EXPECT_EQ(t[1].Alliance, 1);
}

}  // namespace
}  // namespace vt
