// Runtime steps of start-up. The serial driver's exit hook, the free-memory text and the status line
// belong to parts not built yet: those return at once.
#include <unistd.h>

#include "door/local_renderer.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"
#include "door/wait_hooks.h"
#include "shell/visit_hooks.h"

namespace vt {

void startLocalRuntime(GameRun& run) {
  resetRenderer();
  detectDesqview();
  findScreenBuffer();
  // A caller on our own standard output leaves no terminal for the sysop's screen.
  startPainter(run.setup.launch.stdioLink ? STDOUT_FILENO : -1);
}

void readLocalSoundFlag() {}
// One status line for the whole game: the one the key wait draws.
void redrawStatusLine(DoorContext& ctx) { drawStatusLine(ctx); }

}  // namespace vt
