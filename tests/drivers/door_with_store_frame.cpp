// The door with the universe-store steps of start-up and shut-down filled in, and "/STDIO" passed on to
// the link set-up: the end-to-end tests of the login and the main menu run it so that a caller on
// standard input and output is served and what a visit changes reaches the player file.
#include <string>
#include <vector>

#include "door/link_request.h"
#include "door/text_format.h"
#include "shell/startup.h"
#include "shell/visit_hooks.h"
#include "store/alliance_file.h"
#include "store/player_file.h"
#include "store/state_files.h"
#include "store/store_state.h"

namespace vt {

void clearAllianceWork() { emptyAlliance(allianceRun().buffer); }
void resetCurrentPlayer() { resetPlayerRecord(storeState().player); }
void loadShipyardAtStart() { loadShipyardList(); }
void saveShipyardAtExit() { saveShipyardList(); }
bool checkDiedRecently(std::string_view userName) { return diedRecently(userName); }
void writeBackOwnShip() {
  if (storeState().ship.RecordNo != 0) saveCurrentShip();
}
void storeCurrentPlayerAtExit() { storeCurrentPlayer(); }
void savePlayerTableAtExit() { purgeAndSavePlayers(); }

}  // namespace vt

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  for (const auto& a : args)
    if (vt::upperCase(a) == "/STDIO") vt::setLinkRequest(vt::LinkRequest{true, -1, -1});
  return vt::runGame(args);
}
