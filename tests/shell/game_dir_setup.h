// Game directories for whole visits: the shipped files, an empty universe map, and node configurations
// with drop files that name the caller.
#pragma once

#include <string>

namespace vt::testing {

// Copies the shipped files and makes an empty universe: the galaxy map and the object files with
// their numbering, as a game reset would before Worldgen fills them.
void prepareGameDir(const std::string& gameDir);
// A node configuration for node `node` (Vt4471.CFG for 0, else Vt4471<n>.cfg) on COM1 and a
// DORINFO1.DEF naming the caller in the node's own folder.
void writeNodeSetup(const std::string& gameDir, int node, const std::string& first, const std::string& last);

}  // namespace vt::testing
