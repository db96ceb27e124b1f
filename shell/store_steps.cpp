// The universe-store steps of start-up and shut-down.
#include "shell/visit_hooks.h"
#include "store/alliance_file.h"
#include "store/player_file.h"
#include "store/state_files.h"
#include "store/store_report.h"
#include "store/store_state.h"

namespace vt {

void clearAllianceWork() { emptyAlliance(allianceRun().buffer); }
void resetCurrentPlayer() { resetPlayerRecord(storeState().player); }
void loadShipyardAtStart() { loadShipyardList(); }
void saveShipyardAtExit() { saveShipyardList(); }
bool checkDiedRecently(std::string_view userName) { return diedRecently(userName); }
// Losing the ship sets its record number to 0, so the write at shut-down cannot bring a destroyed
// ship back.
void writeBackOwnShip() {
  if (storeState().ship.RecordNo != 0) saveCurrentShip();
}
void storeCurrentPlayerAtExit() { storeCurrentPlayer(); }
// A failure is reported here and also returned, since shutDown passes it on to the caller.
Status savePlayerTableAtExit() {
  Status s = purgeAndWritePlayers();
  if (!s) reportIoError("I/O error..#6");
  return s;
}

}  // namespace vt
