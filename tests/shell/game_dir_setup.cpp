#include "game_dir_setup.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace vt::testing {

namespace {

void writeFileBytes(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string dosLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace

void prepareGameDir(const std::string& gameDir) {
  namespace fs = std::filesystem;
  fs::create_directories(gameDir);
  for (const auto& e : fs::directory_iterator(VT_SOURCE_DIR "/assets"))
    if (e.is_regular_file())
      fs::copy_file(e.path(), gameDir + "/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
  // An empty universe: 100 galaxies of 2400 cells of 5 bytes.
  writeFileBytes(gameDir + "/Galaxy.dta", std::string(100 * 2400 * 5, '\0'));
  // Object files with their numbering, nothing issued yet.
  for (const char* kind : {"Ship", "Port", "Starbase", "Planet"}) {
    writeFileBytes(gameDir + "/" + kind + ".dta", "");
    writeFileBytes(gameDir + "/" + kind + ".ndx", "0\r\n");
  }
}

void writeNodeSetup(const std::string& gameDir, int node, const std::string& first, const std::string& last) {
  std::string dropDir = "node" + std::to_string(node);
  std::filesystem::create_directories(gameDir + "/" + dropDir);
  // reserved, port, speed, sysop, BBS, drop-file folder, drop file, first and last name lines, speed
  // line, time lines, RTS and CTS.
  std::string cfg = dosLines({"", "5", "38400", "Pat Sysop", "Nightside BBS", dropDir, "DORINFO1.DEF", "7", "8", "5",
                              "12 0", "0 0", "1", "1", ""});
  std::string cfgName = node == 0 ? "Vt4471.CFG" : "Vt4471" + std::to_string(node) + ".cfg";
  writeFileBytes(gameDir + "/" + cfgName, cfg);
  writeFileBytes(gameDir + "/" + dropDir + "/DORINFO1.DEF",
                 dosLines({"Nightside BBS", "Pat", "Sysop", "COM1", "38400 BAUD,N,8,1", "0", first, last, "Springfield",
                           "1", "100", "60"}));
}

}  // namespace vt::testing
