// Entry point of VtEvent, the nightly maintenance program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "event/vtevent_command.h"

int main(int argc, char** argv) {
  // Whole lines as they come, also into a file or a pipe: a log being followed shows the run's
  // progress, and a run that is killed leaves every line up to that moment.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  vt::EventOptions options;
  std::string error;
  if (!vt::parseEventCommandLine(args, std::getenv(vt::kEventSeedVariable), &options, &error)) {
    std::fprintf(stderr, "VtEvent: %s\n%s", error.c_str(), vt::eventUsageText().c_str());
    return vt::kEventExitUsage;
  }
  if (options.help) {
    std::fputs(vt::eventUsageText().c_str(), stdout);
    return vt::kEventExitOk;
  }
  return vt::runVtEvent(options);
}
