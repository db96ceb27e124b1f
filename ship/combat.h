// What a shot does: phasors and photons with their animations, the damage rules for every kind of
// target, the destruction of the object on screen with what the attacker gains, and the launch tube.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_context.h"
#include "store/game_tables.h"

namespace vt {

// Power level of a quantity: q div 1000 + 1, at most 9.
int powerLevel(uint16_t quantity);

// Available from every ship menu: spends phasor strength and hits whatever is on screen.
void firePhasors(DoorContext& ctx);
// One photon missile (the weapons menu's "P"); nothing without photons.
void firePhoton(DoorContext& ctx);

// One shot of the given power at the object on screen, in memory; a target brought below strength 2
// is destroyed (and the lock dropped). True when this shot destroyed it.
bool damageTarget(uint16_t power, DoorContext& ctx);
// Removes the object on screen from the universe: news, its number freed, its cell emptied, the
// blow-up; by the player: experience, alignment and the wreckage of a player's ship. False when there
// was nothing to destroy: no object, a Prime Objective, or one another node destroyed first.
bool destroyTarget(bool byPlayer, DoorContext& ctx);
// A mine, probe or seeker, created at the ship's cell; false when none could be numbered or written.
bool launchObject(ObjectKind kind, DoorContext& ctx);

void drawLockFrame(DoorContext& ctx);
void clearLockFrame(DoorContext& ctx);
void phasorAnimation(DoorContext& ctx);
void photonAnimation(DoorContext& ctx);

// An ANSI music string as the game sends it.
void playMusic(std::string_view music, DoorContext& ctx);

}  // namespace vt
