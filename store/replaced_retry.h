// Locks live on file names (platform/name_locks.h), so a node that waits for one never wakes on a file
// another node replaced meanwhile. Only in a game directory where the lock file cannot be made does a
// lock sit on the data file itself; there Env::openFile may give up ("access denied" on "lock") when
// the file was replaced by rename many times in a row while it waited, although nothing is wrong.
// The text-file operations here try again then.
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
