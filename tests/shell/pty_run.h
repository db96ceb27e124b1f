// Runs a program on a pseudo-terminal as a sysop would in a terminal, and shows what the terminal
// displays afterwards through a real terminal emulator (libvterm).
#pragma once

#include <string>
#include <vector>

namespace vt::testing {

struct PtyRun {
  int exitCode = -1;          // -1: killed, or still running at the limit
  std::string output;         // every byte the program wrote to the terminal
  bool termiosRestored = false;
};

// What the person at the terminal types: once `prompt` has appeared in the output, `keys` are typed
// (each answer once).
struct PtyAnswer {
  std::string prompt;
  std::string keys;
};
PtyRun runOnPty(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                int timeoutMs = 30000, const std::vector<PtyAnswer>& answers = {});
// The answers of a stranger who takes a ship, declines ANSI music and quits at the main menu (paying
// any tax fine on the way).
std::vector<PtyAnswer> newPlayerWhoQuits();

// The 80x25 screen after the bytes, one string per row with trailing blanks removed. With altScreen the
// emulator switches screens as a terminal does (so a program's full-screen view goes away at its exit).
std::vector<std::string> terminalRows(const std::string& bytes, bool altScreen);

}  // namespace vt::testing
