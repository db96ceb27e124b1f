// VtEvent's command line, its claim on the game directory and its exit codes. The run itself is
// maintenance_run.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

inline constexpr int kEventExitOk = 0;
inline constexpr int kEventExitUsage = 64;       // bad command line
inline constexpr int kEventExitCantWrite = 73;   // the game directory or a data file cannot be written
inline constexpr int kEventExitInUse = 75;       // nodes kept playing (or another run kept going) too long
// Other codes are run-time I/O errors: the DOS error number (2 file not found, 5 access denied,
// 100 disk read error, 101 disk write error, ...).

inline constexpr int kDefaultWaitSeconds = 600;
inline constexpr const char* kEventSeedVariable = "VT4471_SEED";

struct EventOptions {
  int waitSeconds = kDefaultWaitSeconds;
  std::optional<uint64_t> seed;
  bool help = false;
};

// "--wait 10m", "--wait 90s", "--wait 90" (seconds), "--seed N", "--help"; the seed may also come from
// the environment variable (seedText, may be null).
bool parseEventCommandLine(const std::vector<std::string>& args, const char* seedText, EventOptions* options,
                           std::string* error);
std::string eventUsageText();

// Waits for the game directory, checks it can be written, runs the maintenance pass and returns the
// exit code. Progress goes to the local screen when standard output is a terminal, else to standard
// output as plain lines; refusals and failures to standard error and the game log.
int runVtEvent(const EventOptions& options);

}  // namespace vt
