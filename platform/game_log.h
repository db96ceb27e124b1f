// The game directory's log, Vt4471.log: one line per start, end and failure of every program and node,
// so that a sysop finds why a visit ended even when nobody watched the local screen. Lines are appended
// under an exclusive lock, each in one write, so lines of several nodes never interleave.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace vt {

inline constexpr const char* kGameLogName = "Vt4471.log";

// Who is writing: the program ("Vt4471", "VtEvent", ...), the node and the caller once known.
struct LogIdentity {
  std::string program = "Vt4471";
  int node = 0;
  std::string caller;
  // Failures are also written to standard error (when standard error is not the caller's link).
  bool failuresToStderr = false;
};

LogIdentity& logIdentity();
void resetLogIdentity();

// "2026-12-16 12:00:05 Vt4471 node 3 John Smith: <text>". Never fails the caller: a log that cannot be
// written is given up silently.
void logLine(std::string_view text);
// A failure: logged, and written to standard error when the identity asks for it.
void logFailure(std::string_view text);
void logFailure(const Status& status);

// The line as logLine writes it, without the line end (for tests and standard error).
std::string formatLogLine(std::string_view text);

}  // namespace vt
