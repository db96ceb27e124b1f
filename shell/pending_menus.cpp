// Game-shell steps whose parts are not built yet: each returns at once.
#include "shell/visit_hooks.h"

namespace vt {

void resetShipState() {}
void runLoginAndMainMenu(GameRun& run) {}

}  // namespace vt
