// Locks live on file names (platform/name_locks.h), so a node that waits for one never wakes on a file
// another node replaced meanwhile and never has to queue again. The text-file operations still try an
// operation again when its lock was refused ("access denied" on "lock"), which a busy game directory
// must never turn into a lost news line or message.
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
