// The door with the alliances menu in front: start-up, the login and the shut-down of the real game,
// with the ship console drawn and the alliances menu run in place of the main menu, so a scripted
// caller reaches it over a real link while the computer menu that leads to it in the game is built.
//
//   alliance_door <the door's arguments>
#include <string>
#include <vector>

#include "door/input.h"
#include "economy/alliances_menu.h"
#include "shell/login.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"

int main(int argc, char** argv) {
  using namespace vt;
  std::vector<std::string> args(argv + 1, argv + argc);
  GameRun run;
  int exitCode = 0;
  if (!startUp(args, run, &exitCode)) return exitCode;
  DoorContext& ctx = run.ctx;
  ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));  // the time limit counts from here
  run.saveOnExit = runLogin(false, ctx).saveOnExit;
  if (!ctx.hangUp) {
    StoreState& st = storeState();
    readGalaxy(st.player.Galaxy, st.galaxy);
    st.Position = takeShipOffMap();
    prepareConsoleForBoarding();
    shellState().inShipLoop = true;
    drawConsole(ctx);
    drawGalaxyNameLine(ctx);
    alliancesMenu(ctx);
    shellState().inShipLoop = false;
    if (st.player.ShipNo > 0) putShipOnMap();
  }
  return shutDown(run);
}
