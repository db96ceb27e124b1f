// Saves waiting in Player.Que, with two real processes: whatever point the node that held the lock was
// killed at, the waiting node's save is in the file exactly once when the waiting node is done.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "store/player_file.h"
#include "store/player_queue.h"
#include "store/store_merge.h"
#include "store/store_report.h"
#include "store/store_state.h"
#include "support/test_env.h"

namespace vt {
namespace {

PlayerRecord seated(int slot, const char* name) {
  PlayerRecord p;
  resetPlayerRecord(p);
  p.PlayerNo = slot;
  p.UserName = name;
  p.Alias = name;
  p.Credits = 1000;
  p.LastPlayed = "12/01/26";
  return p;
}

PlayerTable tableOf(const std::string& bytes) {
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
  return t;
}

// How far the lock holder got with the waiting save before it was killed (or, at the end, let the lock go).
enum class Stopped { BeforeTakingIt, TakenNotRenamed, RenamedNotMarked, MarkedWritten };

class SaveQueue : public ::testing::TestWithParam<Stopped> {
 protected:
  void SetUp() override {
    resetStoreState();
    setLocalMessageSink([](std::string_view) {});
    PlayerTable t{};
    t[1] = seated(1, "Alice");
    t[2] = seated(2, "Bob");
    t[3] = seated(3, "Carol");
    std::string bytes(kPlayerFileSize, '\0');
    encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
    env.writeFile("Player.dta", bytes);
    env.writeFile("Player.cnt", "2\r\n");
    env.writeFile("VtStore.Lck", "");
  }
  void TearDown() override { setLocalMessageSink(nullptr); }
  testing::TestEnv env;
};

// The node holding the lock takes the waiting save into its own write (Bob's experience) and is killed
// with kill -9 where told; at MarkedWritten it ends normally.
void holdTheLockThenWriteAndStop(Stopped at, int goPipe) {
  std::unique_ptr<NameLock> held;
  if (!env().lockName("Player.dta", LockMode::Exclusive, &held).ok() || !held) ::_exit(3);
  char go = 0;
  if (::write(goPipe, "L", 1) != 1 || ::read(goPipe, &go, 1) != 1) ::_exit(3);
  if (at == Stopped::BeforeTakingIt) ::raise(SIGKILL);
  std::vector<WaitingSave> waiting = waitingSaves();
  if (waiting.size() != 2) ::_exit(4);
  std::string bytes;
  std::unique_ptr<File> f;
  if (!env().openFile("Player.dta", {.lock = LockMode::None}, &f).ok()) ::_exit(3);
  bytes.resize(kPlayerFileSize);
  std::size_t got = 0;
  f->readAt(0, bytes.data(), bytes.size(), &got);
  PlayerTable disk = tableOf(bytes);
  disk[2].Experience += 5;
  PlayerTable merged;
  for (const WaitingSave& w : waiting) {
    mergePlayerTable(w.base, w.mine, disk, merged);
    disk = merged;
  }
  encodePlayerTable(merged, reinterpret_cast<uint8_t*>(bytes.data()));
  std::unique_ptr<PreparedFile> prepared;
  if (!env().prepareReplacement("Player.dta", bytes, &prepared).ok() || prepared->fileId() == 0) ::_exit(3);
  if (!markTaken(waiting, prepared->fileId()).ok()) ::_exit(3);
  if (at == Stopped::TakenNotRenamed) ::raise(SIGKILL);
  if (!prepared->commit().ok()) ::_exit(3);
  if (at == Stopped::RenamedNotMarked) ::raise(SIGKILL);
  markWritten(waiting);
  ::_exit(0);
}

TEST_P(SaveQueue, AWaitingSaveIsWrittenExactlyOnce) {
  int pipes[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pipes), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) holdTheLockThenWriteAndStop(GetParam(), pipes[1]);
  char c = 0;
  ASSERT_EQ(::read(pipes[0], &c, 1), 1);  // the holder has the lock

  // Two waiting nodes: Alice earns 100 credits and Carol 50, and both leave while the other node
  // holds the lock. Whichever comes first after it settles the other's save.
  pid_t nodes[2];
  for (int k = 0; k < 2; ++k) {
    const int slot = k == 0 ? 1 : 3;
    const int earned = k == 0 ? 100 : 50;
    nodes[k] = ::fork();
    ASSERT_GE(nodes[k], 0);
    if (nodes[k] == 0) {
      resetStoreState();
      loadPlayers();
      storeState().playerSaveRaced = true;
      if (!readySaveQueuePlace()) ::_exit(2);
      storeState().players[slot].Credits += earned;
      Status s = purgeAndWritePlayers();
      ::_exit(s.ok() && storeState().players[slot].Credits == 1000 + earned ? 0 : 1);
    }
  }
  std::vector<WaitingSave> waiting;
  for (int i = 0; i < 1000 && waiting.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waiting = waitingSaves();
  }
  ASSERT_EQ(waiting.size(), 2u);
  ASSERT_EQ(::write(pipes[0], "G", 1), 1);

  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  if (GetParam() == Stopped::MarkedWritten) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  for (pid_t node : nodes) {
    ASSERT_EQ(::waitpid(node, &status, 0), node);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ::close(pipes[0]);
  ::close(pipes[1]);
  PlayerTable after = tableOf(env.readFile("Player.dta"));
  EXPECT_EQ(after[1].Credits, 1100);
  EXPECT_EQ(after[3].Credits, 1050);
  const bool renamed = GetParam() == Stopped::RenamedNotMarked || GetParam() == Stopped::MarkedWritten;
  EXPECT_EQ(after[2].Experience, seated(2, "Bob").Experience + (renamed ? 5 : 0));
  EXPECT_TRUE(waitingSaves().empty());
}

std::string stoppedName(const ::testing::TestParamInfo<Stopped>& info) {
  const char* names[] = {"BeforeTakingIt", "TakenNotRenamed", "RenamedNotMarked", "MarkedWritten"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(LockHolderStopped, SaveQueue,
                         ::testing::Values(Stopped::BeforeTakingIt, Stopped::TakenNotRenamed,
                                           Stopped::RenamedNotMarked, Stopped::MarkedWritten),
                         stoppedName);

}  // namespace
}  // namespace vt
