// The navigation menu, the ship's home menu: keypad moves and turns, sector warps, hyperspace, the
// auto-pilot, and the hand-over to the docking menus, phasors, conquest and item use.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// Runs until the player picks another ship menu ('C', 'M', 'T' or 'W', returned), asks to leave the
// ship (exitShip set, 0 returned), a chat is requested, or the caller is gone (0).
uint8_t navigationMenu(DoorContext& ctx);
void drawNavigationMenu(DoorContext& ctx);

// One move or turn for keypad digit `digit`; may clear `engaged`, sets or clears `obstacle`.
void keypadMove(char digit, bool& engaged, bool& obstacle, DoorContext& ctx);
// The cost of one move; cancels the move by setting `key` to 0.
void engineCheck(bool& obstacle, bool& engaged, char& key, DoorContext& ctx);
// 'S' one sector forward, 'D' one back.
void sectorWarp(char key, bool& engaged, bool& obstacle, DoorContext& ctx);
void hyperspace(DoorContext& ctx);
// Applies the galaxy chain after the sector number changed; loads the new galaxy when it changed.
void applySectorWrap(DoorContext& ctx);

// The auto-pilot of one stay in the navigation menu.
struct AutoPilot {
  bool engaged = false;
  bool obstacle = false;
  int destGalaxy = 0;
  int destSector = 0;
};
// "A": asks for the destination and engages.
void autoPilotRequest(AutoPilot& pilot, DoorContext& ctx);
// One pass while engaged: may shut down; returns the key of the pass (the heading digit).
char autoPilotStep(AutoPilot& pilot, DoorContext& ctx);

}  // namespace vt
