// Game directories for tests that run the real programs.
#pragma once

#include <string>

namespace vt::testing {

std::string readFileBytes(const std::string& path);
// The shipped terminal description and a node configuration for local games (no drop file).
void installLocalNode(const std::string& dir);
// A universe made by the real Worldgen; false when it failed.
bool makeUniverse(const std::string& dir, int seed);

}  // namespace vt::testing
