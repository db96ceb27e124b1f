// Runtime steps of start-up. The serial driver's exit hook belongs to a part not built yet.
#include <unistd.h>

#include "door/local_renderer.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"
#include "door/sysop_console.h"
#include "door/wait_hooks.h"
#include "shell/visit_hooks.h"

namespace vt {

void startLocalRuntime(GameRun& run) {
  resetRenderer();
  detectDesqview();
  findScreenBuffer();
  noteFreeMemory();
  // A caller on our own standard output leaves no terminal for the sysop's screen.
  startPainter(run.setup.launch.stdioLink ? STDOUT_FILENO : -1);
}

void readLocalSoundFlag() { readLocalSound(); }
// One status line for the whole game: the one the key wait draws.
void redrawStatusLine(DoorContext& ctx) { drawStatusLine(ctx); }

}  // namespace vt
