// The login: a returning player is found by the caller's name, a stranger becomes a new player with a
// first starship, a player whose ship was lost meanwhile hears who did it and gets another, and the
// caller chooses ANSI music.
#pragma once

#include <cstdint>
#include <string>

#include "door/door_context.h"

namespace vt {

inline constexpr const char* kPlayingElsewhereText = "You are already playing Vantra 4471 on another node.";

struct LoginOutcome {
  bool saveOnExit = false;  // cleared only for a remote caller without ANSI
};

// diedRecently: the caller's name is in the recent-death file (a replacement ship is then bare).
LoginOutcome runLogin(bool diedRecently, DoorContext& ctx);

// The story of a lost ship, from the LossCode: how it was lost and whose alias to name (0: nobody).
struct ShipLoss {
  bool stolen = false;
  int culprit = 0;  // player slot 1..100, 0 when there is nobody to blame
};
ShipLoss shipLossFromCode(uint16_t lossCode);

// The seat a stranger gets: slot and new player count; slot 0 when the game is full.
struct Seat {
  int slot = 0;
  int count = 0;
};
Seat seatForStranger(int freeSlot, int count);

}  // namespace vt
