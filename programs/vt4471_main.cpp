// Entry point of Vt4471, the game door; "/WATCH n" instead attaches the sysop's terminal to node n.
#include <cstdio>
#include <string>
#include <vector>

#include "door/text_format.h"
#include "platform/node_watch.h"
#include "shell/startup.h"

namespace {

int watch(const std::vector<std::string>& args) {
  const std::string usage = "Usage: Vt4471 /WATCH <node number 0..255>, in the game directory.\n";
  if (args.size() != 2 || args[1].empty() || args[1].size() > 3 ||
      args[1].find_first_not_of("0123456789") != std::string::npos || std::stoi(args[1]) > 255) {
    std::fputs(usage.c_str(), stderr);
    return 1;
  }
  return vt::runWatcher(std::stoi(args[1]));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && vt::upperCase(args[0]) == "/WATCH") return watch(args);
  return vt::runGame(args);
}
