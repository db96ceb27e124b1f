/*
 * Fills a game directory for tests: it copies the shipped terminal description, writes a local
 * node configuration, and runs the built Worldgen program inside that directory.
 */
#include "support/game_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vt::testing {

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void installLocalNode(const std::string& dir) {
  std::ofstream(dir + "/vt4471.EMU", std::ios::binary) << readFileBytes(VT_SOURCE_DIR "/assets/vt4471.EMU");
  std::string cfg;
  for (std::string l : {"", "0", "0", "Pat Sysop", "Nightside BBS", ".", "DORINFO1.DEF", "7", "8", "5", "0 60", "0 0", "1",
                        "1", ""})
    cfg += l + "\r\n";
  std::ofstream(dir + "/Vt4471.CFG", std::ios::binary) << cfg;
}

bool makeUniverse(const std::string& dir, int seed) {
  // The quotes keep spaces in the directory name together, and a failed cd skips Worldgen and
  // makes the whole command fail.
  std::string cmd = "cd '" + dir + "' && '" VT_BUILD_DIR "/Worldgen' --seed " + std::to_string(seed) + " Pat >/dev/null";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace vt::testing
