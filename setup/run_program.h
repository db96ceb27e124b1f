// Starting the programs of the game directory from SETUP: "X.EXE" is the program X in the current
// directory, started directly (fork and exec with an argument vector, never a shell), SETUP waiting
// until it ends.
#pragma once

#include <string>
#include <vector>

namespace vt::setup {

struct ProgramRun {
  bool started = false;
  int dosError = 0;     // why it could not be started (DOS numbering: 2, 3, 5, 8 ...)
  int exitCode = -1;    // -1 when it died of a signal
  std::string output;   // what it wrote, when it did not run on the terminal (the last 4 KB)
};

// How the program meets the sysop: on SETUP's terminal (SETUP hands the terminal over and takes it
// back, redrawn, afterwards) or apart from it (no input, its output collected).
enum class ProgramTerminal { Shared, Apart };

ProgramRun runProgram(const std::string& exeName, const std::vector<std::string>& args, ProgramTerminal terminal);

// The words of a DOS command line: the sysop's name "Pat Sysop" is two arguments.
std::vector<std::string> commandWords(const std::string& line);

// The text for a DOS error of starting a program (" File not found" ...); empty for others.
std::string execErrorText(int dosError);

}  // namespace vt::setup
