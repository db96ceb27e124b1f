// Universe-store steps whose parts are not built yet: each returns at once.
#include "shell/visit_hooks.h"

namespace vt {

void clearAllianceWork() {}
void resetCurrentPlayer() {}
void loadShipyardAtStart() {}
void saveShipyardAtExit() {}
bool checkDiedRecently(std::string_view userName) { return false; }
void writeBackOwnShip() {}
void storeCurrentPlayerAtExit() {}
void savePlayerTableAtExit() {}

}  // namespace vt
