// One node taking a port over, started by tests/ship/conquest_nodes_test.cpp:
//
//   conquest_node <dir> <playerNo> <recordNo> <trigger> [starbase]
//       loads the player and Port <recordNo> (or Starbase) as the object on screen, writes
//       <trigger>.<playerNo> when loaded, waits for <trigger>, takes the holding over and prints
//       "took 1" or "took 0" (another node first)
//
// The holding stands in galaxy 1, sector 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "door/door_context.h"
#include "platform/env.h"
#include "ship/ship_view.h"
#include "ship/takeover.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"

using namespace vt;

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  std::unique_ptr<Env> posix = newPosixEnv(argv[1]);
  setEnv(posix.get());
  const int playerNo = std::atoi(argv[2]);
  const int recordNo = std::atoi(argv[3]);
  const std::string trigger = argv[4];
  const ObjectKind kind = argc > 5 && std::string(argv[5]) == "starbase" ? ObjectKind::Starbase : ObjectKind::Port;
  loadPlayers();
  StoreState& st = storeState();
  if (playerNo < 1 || playerNo > kPlayerSlots || !findPlayerByUserName(st.players[playerNo].UserName.str())) return 3;
  DoorContext ctx;
  ctx.isLocal = true;
  ctx.config.timeLimit = 600;
  readGalaxy(1, st.galaxy);
  st.objectKind = kind;
  loadCurrentObject(recordNo, kind);
  shipView().viewed = ViewedObject{true, kind, 6, 8, 0};
  std::FILE* ready = std::fopen((env().gameDir() + "/" + trigger + "." + std::to_string(playerNo)).c_str(), "w");
  if (ready) std::fclose(ready);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!env().fileExists(trigger) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::printf("took %d\n", takeOverObject(ctx) ? 1 : 0);
  return 0;
}
