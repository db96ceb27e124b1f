// Paints the local screen on its controlling terminal, then ends the way argv[1] says, so a test can
// check that the terminal comes back as it was: exit, fatal (run-time error), wait (for a signal),
// cooperative (a SIGTERM handler of its own ends the run by exit), segv, abort.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/console_terminal.h"
#include "platform/fatal.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace {
volatile sig_atomic_t g_stop = 0;
void onTerm(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "exit";
  if (std::strcmp(mode, "cooperative") == 0) ::signal(SIGTERM, onTerm);
  if (!vt::consoleOpen() || !vt::consoleEnterRaw() || !vt::startPainter()) return 3;
  vt::screenSetAttribute(0x1E);
  vt::screenWriteText("\xC9\xCD READY \xCD\xBB");
  vt::paintNow();
  if (std::strcmp(mode, "exit") == 0) return 0;
  if (std::strcmp(mode, "fatal") == 0) vt::stopWithRuntimeError(vt::Status::error(2, "open", "Galaxy.dta"));
  if (std::strcmp(mode, "segv") == 0) ::raise(SIGSEGV);
  if (std::strcmp(mode, "abort") == 0) std::abort();
  while (!g_stop) ::pause();
  return 0;
}
