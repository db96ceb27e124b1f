/*
 * Writes lines through logLine and logFailure, then reads the log back through TestEnv and
 * compares its text exactly, fixed time stamp and CRLF included. Node and caller sit in one
 * identity that outlives a test, so it is reset before anything is written. The second test forks
 * writers that share the log and checks each line that comes out.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "platform/game_log.h"
#include "support/test_env.h"

namespace vt {
namespace {

TEST(GameLog, LinesNameTheNodeAndCallerAndCarryNoControlCharacters) {
  testing::TestEnv t;
  resetLogIdentity();
  logIdentity().node = 3;
  logIdentity().caller = "John\x1b[2JSmith";
  logLine("start");
  logFailure(Status::error(kDiskWriteError, "write", "Player.dta"));
  EXPECT_EQ(t.readFile(kGameLogName),
            "2026-12-16 10:00:00 Vt4471 node 3 John?[2JSmith: start\r\n"
            "2026-12-16 10:00:00 Vt4471 node 3 John?[2JSmith: " +
                Status::error(kDiskWriteError, "write", "Player.dta").text() + "\r\n");
  resetLogIdentity();
}

// Several processes appending at once: every line arrives whole.
TEST(GameLog, SeveralProcessesNeverInterleaveLines) {
  testing::TestEnv t;
  resetLogIdentity();
  constexpr int kProcs = 4, kLines = 200;
  for (int p = 0; p < kProcs; ++p) {
    if (fork() == 0) {
      logIdentity().node = p + 1;
      for (int i = 0; i < kLines; ++i) logLine(std::string(60, char('a' + p)));
      // Ends the child here, so it neither runs the parent's checks nor destroys its copy of t.
      _exit(0);
    }
  }
  for (int p = 0; p < kProcs; ++p) wait(nullptr);
  std::istringstream in(t.readFile(kGameLogName));
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    ++count;
    // The stamp, the name and "node " fill indexes 0 to 31, so the digit is at 32; node 2 must
    // carry 60 times 'b'.
    const int node = line[32] - '0';
    ASSERT_EQ(line, "2026-12-16 10:00:00 Vt4471 node " + std::to_string(node) + ": " +
                        std::string(60, char('a' + node - 1)) + "\r");
  }
  EXPECT_EQ(count, kProcs * kLines);
}

}  // namespace
}  // namespace vt
