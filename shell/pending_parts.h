// Steps the shell calls into parts of the game that are not built yet: the daily arrival, the credits
// bank and shipyard, the ship console and the ship menus. Each body in
// pending_parts.cpp returns at once; a menu that returns no letter ends the stay aboard.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "door/wait_hooks.h"    // runChat
#include "shell/visit_hooks.h"  // redrawStatusLine

namespace vt {

// Experience, fuel and planet yields of the first visit of a day.
void dailyArrival(DoorContext& ctx);
void creditsExchange(DoorContext& ctx);
void shipyard(DoorContext& ctx);

// ---- The ship console ----
// Boarding: no object on screen, six stars, the star slots reseeded.
void prepareConsoleForBoarding();
// The whole console, then the galaxy-name line.
void drawConsole(DoorContext& ctx);
void drawGalaxyNameLine(DoorContext& ctx);
// Leaving: attitude back to 0 (cruise).
void resetAttitude();
// Hailing frequencies (messages left at hostile objects come in while they are open).
void setHailingOpen(bool open);

// ---- The ship menus: each returns the letter of the next menu, or 0 for none ----
uint8_t navigationMenu(DoorContext& ctx);
uint8_t computerMenu(DoorContext& ctx);
uint8_t weaponsMenu(DoorContext& ctx);
uint8_t transporterMenu(DoorContext& ctx);
uint8_t communicationsMenu(DoorContext& ctx);

}  // namespace vt
