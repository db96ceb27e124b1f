// Dropping object messages older than three months from <Kind>.Msg.
#pragma once

#include <cstdint>

#include "event/service_screen.h"
#include "store/game_tables.h"

namespace vt {

// Rewrites the kind's message file without its stale lines under the file's lock (temporary file and
// rename, so a crash leaves the old file or the new one) and writes a "." for each line dropped.
// A missing file is left missing. Returns how many lines were dropped. A file the system refuses to
// rewrite stops the program with a run-time I/O error.
int64_t purgeObjectMessages(ObjectKind kind, ServiceScreen& screen);

}  // namespace vt
