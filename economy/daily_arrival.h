// The first visit of a day: experience for playing, the night's fuel and top-up, every planet of the
// player produces and pays (or odd jobs pay, without planets), and a player holding all three Prime
// Objectives with an Imperial class ship wins the game.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

void dailyArrival(DoorContext& ctx);

// The planet count of Planet.ndx; 0 when the file is missing, empty or holds no number.
int32_t planetCounter();

// The win: hall of fame, news, the player's holdings handed back, his slot freed; the visit ends.
void winGame(DoorContext& ctx);

}  // namespace vt
