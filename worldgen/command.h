// The Worldgen program: its command line and one whole run on the game directory.
//
//   Worldgen [--seed N] [sysop name ...]
//
// The sysop's name is the rest of the command line (SETUP passes it as the whole command line; its
// words may arrive as several arguments). The seed comes from --seed or from the environment variable
// VT4471_SEED; without either a fresh one is drawn and shown, so any universe can be made again.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vt::worldgen {

// Exit codes (sysexits.h numbers, so scripts can tell the cases apart).
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 64;      // bad command line
inline constexpr int kExitCantCreate = 73; // the directory cannot be written
inline constexpr int kExitIoError = 74;    // a write failed (a full disk)
inline constexpr int kExitInUse = 75;      // a node, VtEvent or another Worldgen holds the game

inline constexpr std::size_t kSysopNameMax = 25;
inline constexpr const char* kSeedVariable = "VT4471_SEED";

struct Options {
  std::string sysopName;
  std::optional<uint64_t> seed;
  bool help = false;
};

// Reads the arguments (without the program name) and the seed variable's value (nullptr when unset).
// On a bad command line returns false with the reason in *error.
bool parseCommandLine(const std::vector<std::string>& args, const char* seedVariable, Options* options,
                      std::string* error);

// The usage text.
std::string usageText();

// Makes a new universe in the game directory of the process Env (a game reset when one is there) and
// returns the exit code. Progress goes to `out`, errors to `err`.
int runWorldgen(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace vt::worldgen
