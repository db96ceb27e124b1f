// Saves waiting in Player.Que, with a real waiting process: whatever point the node that held the lock
// stopped at, the waiting save is in the file exactly once when the waiting node is done.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// How far the lock holder got with the waiting save before it stopped (died, or let the lock go).
enum class Stopped { BeforeTakingIt, TakenNotRenamed, RenamedNotMarked, MarkedWritten };

class SaveQueue : public ::testing::TestWithParam<Stopped> {
 protected:
  void SetUp() override {
    resetStoreState();
    setLocalMessageSink([](std::string_view) {});
    PlayerTable t{};
    t[1] = seated(1, "Alice");
    t[2] = seated(2, "Bob");
    std::string bytes(kPlayerFileSize, '\0');
    encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
    env.writeFile("Player.dta", bytes);
    env.writeFile("Player.cnt", "2\r\n");
    env.writeFile("VtStore.Lck", "");
  }
  void TearDown() override { setLocalMessageSink(nullptr); }
  testing::TestEnv env;
};

TEST_P(SaveQueue, AWaitingSaveIsWrittenExactlyOnce) {
  std::unique_ptr<NameLock> held;
  ASSERT_TRUE(env.lockName("Player.dta", LockMode::Exclusive, &held).ok());
  ASSERT_TRUE(held);
  // The waiting node: Alice earns 100 credits and leaves while this test holds the lock.
  pid_t node = ::fork();
  ASSERT_GE(node, 0);
  if (node == 0) {
    resetStoreState();
    loadPlayers();
    storeState().playerSaveRaced = true;
    if (!readySaveQueuePlace()) ::_exit(2);
    storeState().players[1].Credits += 100;
    Status s = purgeAndWritePlayers();
    ::_exit(s.ok() && storeState().players[1].Credits == 1100 ? 0 : 1);
  }
  std::vector<WaitingSave> waiting;
  for (int i = 0; i < 1000 && waiting.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waiting = waitingSaves();
  }
  ASSERT_EQ(waiting.size(), 1u);

  // The lock holder writes it with a change of its own (Bob's experience) and stops where told.
  std::unique_ptr<PreparedFile> prepared;
  if (GetParam() != Stopped::BeforeTakingIt) {
    PlayerTable disk = tableOf(env.readFile("Player.dta"));
    disk[2].Experience += 5;
    PlayerTable merged;
    mergePlayerTable(waiting[0].base, waiting[0].mine, disk, merged);
    std::string bytes(kPlayerFileSize, '\0');
    encodePlayerTable(merged, reinterpret_cast<uint8_t*>(bytes.data()));
    ASSERT_TRUE(env.prepareReplacement("Player.dta", bytes, &prepared).ok());
    ASSERT_NE(prepared->fileId(), 0u);
    ASSERT_TRUE(markTaken(waiting, prepared->fileId()).ok());
    if (GetParam() != Stopped::TakenNotRenamed) ASSERT_TRUE(prepared->commit().ok());
    if (GetParam() == Stopped::MarkedWritten) markWritten(waiting);
  }
  prepared.reset();
  held.reset();

  int status = 0;
  ASSERT_EQ(::waitpid(node, &status, 0), node);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  PlayerTable after = tableOf(env.readFile("Player.dta"));
  EXPECT_EQ(after[1].Credits, 1100);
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
