// The course of one run of Vt4471: start-up, the visit, shut-down.
#pragma once

#include <string>
#include <vector>

#include "shell/run_state.h"

namespace vt {

// Start-up: the runtime, the run state's start values, the door's setup, the link and the terminal
// description. Returns false when the program must end now with *exitCode (the terminal description
// could not be loaded: 0). A missing configuration or drop file ends the program from within (code 1).
bool startUp(const std::vector<std::string>& args, GameRun& run, int* exitCode);

// The whole program: start-up, the visit, shut-down. Returns the exit code.
int runGame(const std::vector<std::string>& args);

}  // namespace vt
