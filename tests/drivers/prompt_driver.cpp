// A door that only asks questions, for tests and benchmarks of the caller's link and the key waits in a
// real process: start-up's link choice, then a menu, a yes/no question, a line and an amount, and at the
// end a "saved" note in the current directory (standing in for the shut-down's saving of the player).
//   prompt_driver [--stdio | --door32 FD | --com N] [--minutes M] [--idle] [--aboard]
// --idle waits at a menu until the caller leaves (benchmarks); --aboard waits there as a captain aboard
// his ship in a sector with a few objects, the background events passing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "door/input.h"
#include "door/link.h"
#include "door/link_request.h"
#include "door/output.h"
#include "shell/shell_state.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_state.h"

using namespace vt;

int main(int argc, char** argv) {
  LinkRequest req;
  int port = 1;
  int minutes = 60;
  bool idle = false;
  bool aboard = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--stdio") req.useStdio = true;
    if (a == "--door32" && i + 1 < argc) req.door32CommType = 2, req.door32Handle = std::atoi(argv[++i]);
    if (a == "--com" && i + 1 < argc) port = std::atoi(argv[++i]);
    if (a == "--minutes" && i + 1 < argc) minutes = std::atoi(argv[++i]);
    if (a == "--idle") idle = true;
    if (a == "--aboard") idle = true, aboard = true;
  }
  setLinkRequest(req);
  DoorConfig config;
  config.userName = "Test Caller";
  config.timeLimit = static_cast<int16_t>(minutes);
  config.bbsName = "Driver BBS";
  DoorContext ctx;
  setUpLink(static_cast<uint8_t>(port), 38400, config, false, 1, ctx);
  loadEmulation("vt4471", ctx);
  ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));
  std::string result;

  clearScreen(ctx);
  if (aboard) {
    // A ship in galaxy 1, sector 1, cell 20 facing east; a mine and a computer ship that never reach it.
    StoreState& st = storeState();
    st.player.PlayerNo = 1;
    st.player.ShipNo = 1;
    st.player.Galaxy = 1;
    st.player.Sector = 1;
    st.player.Heading = '6';
    st.Position = 20;
    st.ship.RecordNo = 1;
    st.ship.Owner = 1;
    st.galaxy.GalaxyNo = 1;
    st.galaxy.at(1, 1) = MapCell{1, ObjectKind::Mine, 0, -3};
    st.galaxy.at(1, 48) = MapCell{2, ObjectKind::Ship, 1, -3};
    shellState().inShipLoop = true;
  }
  if (idle) {
    setColour(15, 0, ctx);
    writeText("Idle menu: ", ctx);
    while (linkCarrier(ctx) && !ctx.hangUp) {
      uint8_t k = waitKey(keySet("QX"), ctx);
      if (k == 'Q') break;
      if (k == 'X') writeText("x", ctx);
    }
  } else {
    setColour(14, 0, ctx);
    writeText("Command [N,S,Q]: ", ctx);
    uint8_t k = waitKey(keySet("NSQ"), ctx);
    writeLine(std::string("menu ") + (k ? std::string(1, static_cast<char>(k)) : "none"), ctx);
    setColour(11, 0, ctx);
    writeText("Play again", ctx);
    bool yes = askYesNo(ctx);
    setColour(10, 0, ctx);
    writeText("Name: ", ctx);
    std::string name = readLine(20, ctx);
    writeText("Amount: ", ctx);
    double amount = readAmount(500, ctx);
    writeLine("", ctx);
    result = std::string("yes=") + (yes ? "1" : "0") + " name=" + name + " amount=" + std::to_string(static_cast<int>(amount));
    writeLine(result, ctx);
    pressEnter(15, ctx);
  }
  bool carrier = linkCarrier(ctx);
  if (carrier) {
    if (minutesLeft(ctx) < 2) {
      setColour(12, 0, ctx);
      writeLine("Time Limit Exceeded....", ctx);
    }
    setColour(15, 0, ctx);
    writeLine("Returning to Driver BBS", ctx);
  }
  writeText("\x1b[0;1;37m ", ctx);
  linkClose(ctx);
  std::ofstream("saved") << (carrier ? "carrier" : "no carrier") << " hangUp=" << ctx.hangUp << " " << result << "\n";
  return 0;
}
