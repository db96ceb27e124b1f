// Env::openFile gives up ("access denied" on "lock") when the file was replaced by rename many times
// in a row while it waited for the lock. Every such replacement is another node finishing a rewrite, so
// with many nodes rewriting one busy file (news, hall of fame, Player.Msg) a node can lose that race
// often enough to give up although nothing is wrong. The text-file operations here try again.
#pragma once

#include "platform/status.h"

namespace vt {

template <class Operation>
Status retryWhileReplaced(Operation&& operation) {
  constexpr int kRounds = 1000;
  Status s;
  for (int round = 0; round < kRounds; ++round) {
    s = operation();
    if (s.ok() || s.code != kAccessDenied || s.op != "lock") break;
  }
  return s;
}

}  // namespace vt
