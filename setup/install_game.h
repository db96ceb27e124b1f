// Install: the dialog that asks where from and where to, and the copy of the game's files into the
// game directory, which then becomes SETUP's current directory.
#pragma once

#include <string>
#include <vector>

namespace vt::setup {

// The files an installation copies, in order; "X.EXE" is the program X.
const std::vector<std::string>& installFiles();

// A path as typed, made ready to use: one that does not end in a separator loses its blanks and gets one.
std::string tidyPath(std::string path);

// Why a target cannot be used for a source; empty when it can. Both are tidied paths.
std::string targetProblem(const std::string& source, const std::string& target);

void installGame();

}  // namespace vt::setup
