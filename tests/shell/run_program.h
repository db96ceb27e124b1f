// Runs a program of the build as a separate process in a directory, with pipes for its output, and
// waits for it with a generous limit: a run that hangs fails the test instead of the suite.
#pragma once

#include <string>
#include <vector>

namespace vt::testing {

struct ProgramResult {
  int exitCode = -1;        // -1: killed by a signal or timed out
  bool timedOut = false;
  std::string out;          // standard output
  std::string err;          // standard error
};

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                         const std::vector<std::string>& extraEnv = {}, int timeoutMs = 30000);

}  // namespace vt::testing
