// What happens to a player who sits aboard: shields drain, an armed hostile ship fires, ships and
// seekers close in and mines go off; the hits the ship takes, up to its destruction; and the news,
// found in the files, that another node destroyed the ship.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "platform/env.h"  // WallTime
#include "store/game_tables.h"
#include "store/object_record.h"

namespace vt {

// One pass at the clock's hundredths (the auto-pilot calls it once per step); nothing unless aboard.
void backgroundPoll(DoorContext& ctx);
// The key wait's passes: once a second, early in the second, the five passes of the event window at
// hundredths 0 to 4 (see background_events.cpp); nothing unless aboard.
void backgroundWindow(DoorContext& ctx);
// How long the key wait may sleep before its next wake-up for the passes: to the next second while a
// pass can change something, to the next look in the files for the ship's loss in a still sector; -1
// when the player is not aboard. `now` is the clock as the wait read it.
int msUntilBackgroundPass(const WallTime& now);

// A ship on screen with more than 50 phasor units, not the player's, that dislikes him.
bool hostileShipArmed();
// One step of the objects closing in on the player's cell, at the pass's hundredths (the clock's).
void huntersApproach(int hundredths, DoorContext& ctx);
void huntersApproach(DoorContext& ctx);

// Who fired: the kind and owner of the attacker, for the news of a death.
struct Attacker {
  ObjectKind kind = ObjectKind::None;
  OwnerCode owner = 0;
};
// The attacker is the object on screen.
Attacker attackerOnScreen();
// The player's ship is hit: the animation (optional), the damage report, or the ship's destruction.
void takeHit(bool animate, DoorContext& ctx);
void takeHit(bool animate, const Attacker& by, DoorContext& ctx);
// Damages the ship in memory; the item hit, or 0 when the ship is destroyed.
int shipDamage();
// The end of the player's ship: recent death, news, the ship's number freed, loss code, hang-up.
void shipDestroyed(const Attacker& by, DoorContext& ctx);
// True (once) when another node destroyed the player's ship: the visit then ends with a message.
bool ownShipLost(DoorContext& ctx);

// The poll's own memory (when it last looked in the files); tests reset it.
void resetBackgroundEvents();

}  // namespace vt
