// Entry point of Vt4471, the game door.
#include <string>
#include <vector>

#include "shell/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return vt::runGame(args);
}
