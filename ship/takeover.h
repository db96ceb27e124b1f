// Taking over the object on screen, shared by the storm troopers and the assassin: the new owner code,
// the captain of a captured ship, and the write-back that loses to a node that got there first.
#pragma once

#include <string>

#include "door/door_context.h"
#include "store/object_record.h"

namespace vt {

// The code the object gets when the current player takes it: his number, or for a Prime Objective
// (below -6) the held-objective code -(player) - 10.
OwnerCode takeoverOwner(OwnerCode old, int playerNo);

// What became of the captain of a ship taken from a player.
struct CaptainFate {
  bool player = false;  // the ship belonged to another player
  bool aboard = false;  // he was on it and lost it
  std::string name;
  long long share = 0;  // credits the taker recovered
};
// The captain of the ship record `shipNo` owned by `owner`: when aboard he loses the ship (ShipNo 0,
// uncloaked, LossCode 1000 + the taker's number). With `plunder` (storm troopers) his Experience drops
// by 10 whether aboard or not, and when aboard his credits are halved and the taker gets half of the
// rest. The player table reaches the file at once, so the captain's node learns of it.
CaptainFate takeCaptain(OwnerCode owner, int32_t shipNo, bool plunder);

// Gives the object on screen to the current player, writes it back (merged) and turns its map cell
// over. False, with a message, when another node destroyed or took the object meanwhile: nothing is
// written then.
bool takeOverObject(DoorContext& ctx);

// The kind's name of the object on screen ("Ship", "Port", ...).
std::string viewedKindName();

}  // namespace vt
