// The store's run state: the player table, the current player, the current ship, the current galaxy and
// the current object buffers of one run. One instance per process, reached through storeState(); tests
// reset it with resetStoreState().
#pragma once

#include <cstdint>
#include <string>

#include "platform/slot_lock.h"
#include "store/galaxy_map.h"
#include "store/object_record.h"
#include "store/player_record.h"

namespace vt {

struct StoreState {
  // Player table (Player.dta), as this run holds it, and as it was when this run last read or saved it.
  PlayerTable players{};
  PlayerTable playersBase{};
  bool playersLoaded = false;
  uint8_t playerCount = 0;       // Player.cnt
  bool playerSaveRaced = false;  // the last save found the table changed, or others waiting, meanwhile
  SlotLock saveQueuePlace;       // this run's place in Player.Que (player_queue.h), once made ready
  uint64_t postedSaveId = 0;     // the save posted there last

  // The current player: a copy of a slot, reaching the table only through storeCurrentPlayer.
  PlayerRecord player;
  uint16_t Position = 0;         // the ship's cell 1..48 in its sector (not stored)
  ObjectRecord ship;             // the player's ship record
  ObjectRecord shipBase;         // the ship as last read or saved (merge base)

  // The galaxy the player is in.
  GalaxyMap galaxy;

  // The object on screen.
  ObjectKind objectKind = ObjectKind::None;
  ObjectRecord object;
  ObjectRecord objectBase;
  DeviceRecord device;
  DeviceRecord deviceBase;

  // The current player's slot lock (Player.Lck), held from the login to the end of the run: a player
  // plays on one node at a time.
  SlotLock playerLock;

  // A file error not yet reported (the classic runtime's pending I/O result).
  int pendingIoError = 0;
};

StoreState& storeState();
void resetStoreState();

// Kinds 1..4 into the current object, 5..7 into the current device; nothing for other kinds.
void loadCurrentObject(int32_t number, ObjectKind kind);
// Writes the current object / device / ship back, merged with what other nodes did to it meanwhile.
// False when the object was destroyed, captured or replaced by another node: nothing is written and
// the buffer then holds the record as it now is on disk.
bool saveCurrentObject();
bool saveCurrentDevice();
bool saveCurrentShip();

// In the current player's sector of the current galaxy, the first cell from start on not occupied.
int findFreePosition(int start);

}  // namespace vt
