// Runtime steps whose parts are not built yet: each returns at once.
#include "shell/visit_hooks.h"

namespace vt {

void startLocalRuntime(GameRun& run) {}
void readLocalSoundFlag() {}
void redrawStatusLine(DoorContext& ctx) {}

}  // namespace vt
