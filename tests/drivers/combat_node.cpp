// One node of a fight over a shared game directory, started by tests/ship/combat_nodes_test.cpp:
//
//   combat_node fire  <dir> <playerNo> <targetNo> <shots>   phasor hits of power 5000 at Ship <targetNo>,
//                                                           each written back at once; prints
//                                                           "damage <sum of strength taken off>" and
//                                                           "destroyed <1|0>" (1: this node destroyed it)
//   combat_node board <dir> <playerNo> <trigger>            loads the player and his ship, waits for the
//                                                           trigger file (<trigger>.ready tells it
//                                                           has loaded them), boards and sits at a ship menu
//                                                           (background passes) for at most 5 s, then
//                                                           leaves and saves as the shut-down does;
//                                                           prints "lost" when it learned the ship is gone
//
// The target stands in galaxy 1, sector 1; the attacker faces it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "door/door_context.h"
#include "platform/env.h"
#include "shell/shell_state.h"
#include "ship/background_events.h"
#include "ship/combat.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

using namespace vt;

namespace {

// No time left: the notice of a lost ship waits for an Enter that this node, with no caller and no
// keyboard, never gets; with the time used up, that wait ends at once, as at a caller's time limit.
DoorContext localContext() {
  DoorContext ctx;
  ctx.isLocal = true;
  ctx.config.timeLimit = 0;
  return ctx;
}

bool loadPlayer(int playerNo) {
  loadPlayers();
  StoreState& st = storeState();
  if (playerNo < 1 || playerNo > kPlayerSlots || st.players[playerNo].PlayerNo != playerNo) return false;
  return findPlayerByUserName(st.players[playerNo].UserName.str());
}

int fire(int playerNo, int targetNo, int shots) {
  if (!loadPlayer(playerNo)) return 3;
  DoorContext ctx = localContext();
  StoreState& st = storeState();
  readGalaxy(1, st.galaxy);
  if (findCell(1, ObjectKind::Ship, targetNo, st.galaxy) == 0) {
    std::printf("damage 0\ndestroyed 0\n");  // another node was quicker
    return 0;
  }
  st.objectKind = ObjectKind::Ship;
  loadCurrentObject(targetNo, ObjectKind::Ship);
  shipView().viewed = ViewedObject{true, ObjectKind::Ship, 6, 8, 0};
  long taken = 0;
  bool destroyed = false;
  for (int i = 0; i < shots && shipView().viewed.onScreen && st.objectKind == ObjectKind::Ship; ++i) {
    const uint16_t before = st.object.Strength;
    if (damageTarget(5000, ctx)) {
      destroyed = true;
      break;
    }
    if (st.objectKind != ObjectKind::Ship) break;  // another node destroyed it first
    const uint16_t after = st.object.Strength;
    if (!saveCurrentObject()) break;  // another node destroyed it meanwhile: nothing written
    taken += before - after;
  }
  std::printf("damage %ld\ndestroyed %d\n", taken, destroyed ? 1 : 0);
  return 0;
}

int board(int playerNo, const std::string& trigger) {
  if (!loadPlayer(playerNo)) return 3;
  DoorContext ctx = localContext();
  StoreState& st = storeState();
  // A move made aboard before the attack: written back, it would show on disk.
  st.ship.item(ItemKind::FuelUnits) = static_cast<uint16_t>(st.ship.item(ItemKind::FuelUnits) - 1);
  std::FILE* ready = std::fopen((env().gameDir() + "/" + trigger + ".ready").c_str(), "w");
  if (ready) std::fclose(ready);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!env().fileExists(trigger) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  readGalaxy(st.player.Galaxy, st.galaxy);
  st.Position = takeShipOffMap();
  shellState().inShipLoop = true;
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ctx.hangUp && std::chrono::steady_clock::now() < stop) {
    backgroundPoll(ctx);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  shellState().inShipLoop = false;
  // Leaving the ship and the shut-down's saves.
  if (st.player.ShipNo > 0) putShipOnMap();
  if (st.ship.RecordNo != 0) saveCurrentShip();
  storeCurrentPlayer();
  purgeAndSavePlayers();
  if (ctx.hangUp) std::printf("lost\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string mode = argv[1];
  std::unique_ptr<Env> posix = newPosixEnv(argv[2]);
  setEnv(posix.get());
  if (mode == "fire" && argc >= 6) return fire(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (mode == "board") return board(std::atoi(argv[3]), argv[4]);
  return 2;
}
