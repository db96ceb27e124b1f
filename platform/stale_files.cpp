/*
 * Deletes temporary files whose name carries the id of a process that no longer exists. A name
 * must parse completely before its process is looked up.
 */
#include "platform/stale_files.h"

#include <signal.h>

#include <cctype>
#include <cerrno>

#include "platform/env.h"

namespace vt {

int tempFileOwner(std::string_view name) {
  if (name.substr(0, 3) != ".vt") return 0;
  std::size_t i = 3;
  long pid = 0;
  // The bound stops after nine digits at most, so the id fits an int; a longer number then fails
  // the dash test. ".vt812-3-Player.dta" gives 812, ".vt812--x" gives 0.
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && pid < 100000000)
    pid = pid * 10 + (name[i++] - '0');
  if (i == 3 || i >= name.size() || name[i] != '-') return 0;
  std::size_t dash = name.find('-', i + 1);
  if (dash == std::string_view::npos || dash == i + 1 || dash + 1 >= name.size()) return 0;
  for (std::size_t k = i + 1; k < dash; ++k)
    if (!std::isdigit(static_cast<unsigned char>(name[k]))) return 0;
  return static_cast<int>(pid);
}

int removeStaleTempFiles() {
  int removed = 0;
  for (const std::string& name : env().listDir()) {
    // Signal 0 only tests for existence. An id of 0 must not reach kill, where it would mean the
    // caller's own process group.
    int pid = tempFileOwner(name);
    // A process that exists (or that we may not signal) may still be writing its file.
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (env().removeFile(name).ok()) ++removed;
  }
  return removed;
}

}  // namespace vt
