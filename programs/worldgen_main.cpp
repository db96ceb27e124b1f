// Entry point of Worldgen, the universe-creation program.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "worldgen/command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vt::worldgen::Options options;
  std::string error;
  // Parsing comes first because it fills options, help included. A bad command line puts the usage
  // text on standard error and returns kExitUsage; requested help goes to standard output and
  // returns kExitOk.
  if (!vt::worldgen::parseCommandLine(args, std::getenv(vt::worldgen::kSeedVariable), &options, &error)) {
    std::cerr << "Worldgen: " << error << "\n" << vt::worldgen::usageText();
    return vt::worldgen::kExitUsage;
  }
  if (options.help) {
    std::cout << vt::worldgen::usageText();
    return vt::worldgen::kExitOk;
  }
  return vt::worldgen::runWorldgen(options, std::cout, std::cerr);
}
