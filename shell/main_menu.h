// The main menu routine: the login, then the menu loop with the tax inspector and the first visit of
// the day, until the caller quits or the visit ends.
#pragma once

#include <optional>

#include <cstdint>

#include "door/door_context.h"
#include "shell/login.h"

namespace vt {

// Runs the login and the menu loop; returns what the shut-down needs from the login.
LoginOutcome mainMenuRoutine(bool diedRecently, DoorContext& ctx);

// The keys of the main menu.
inline constexpr const char* kMainMenuKeys = "ABCGHINPQRSTU";

// The loop itself (after the login).
void mainMenuLoop(DoorContext& ctx);
// Acts on one key of the main menu; false for "Q".
bool handleMainMenuKey(uint8_t key, DoorContext& ctx);

// The fine the Galactic I.R.S. takes from these credits: a tenth when they exceed 10^9, or else when
// the draw (uniform in 0..1) times 1000 exceeds 985; no fine otherwise. A player caught with no credits
// is still caught (a $0 fine). `draw` is called only when needed.
std::optional<double> taxFine(double credits, double (*draw)());
void taxInspector(DoorContext& ctx);
// Settles a new day (shipyard stock, date, loss code, daily arrival) and shows the messages and the
// last day's news. Nothing on a second visit the same day.
void firstVisitOfDay(DoorContext& ctx);

}  // namespace vt
