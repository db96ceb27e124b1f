/*
 * Builds one-line records from the clock and a process-wide identity and appends them to the
 * game's log. Both logFailure overloads go through logLine, which opens, locks, writes and closes
 * the file for each line, so no lock is held between calls. The identity is read anew for each
 * line, so a change shows from the next one on.
 */
#include "platform/game_log.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/env.h"

namespace vt {
namespace {
LogIdentity g_identity;

// Control characters from a caller's name or a reason never reach the log as terminal commands.
std::string printable(std::string_view s) {
  std::string out;
  // Without the cast, bytes from 128 up would be negative where char is signed and turn into '?'.
  for (char c : s) out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  return out;
}
}  // namespace

LogIdentity& logIdentity() { return g_identity; }
void resetLogIdentity() { g_identity = LogIdentity{}; }

std::string formatLogLine(std::string_view text) {
  const WallTime t = env().now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string line = std::string(stamp) + " " + g_identity.program + " node " + std::to_string(g_identity.node);
  if (!g_identity.caller.empty()) line += " " + printable(g_identity.caller);
  line += ": " + printable(text);
  return line;
}

void logLine(std::string_view text) {
  const std::string line = formatLogLine(text) + "\r\n";
  std::unique_ptr<File> f;
  OpenOptions o;
  o.write = true;
  o.create = true;
  o.lock = LockMode::Exclusive;
  if (!env().openFile(kGameLogName, o, &f).ok()) return;
  // The end is measured under the exclusive lock, so another node's line cannot take the same
  // offset.
  uint64_t end = 0;
  if (!f->size(&end).ok()) return;
  (void)f->writeAt(end, line.data(), line.size());
}

void logFailure(std::string_view text) {
  logLine(text);
  if (g_identity.failuresToStderr) {
    const std::string line = formatLogLine(text) + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
  }
}

void logFailure(const Status& status) { logFailure(status.text()); }

}  // namespace vt
