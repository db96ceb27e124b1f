// Common visits of a scripted caller.
#pragma once

#include "support/scripted_caller.h"

namespace vt::testing {

// Waits for the main menu's prompt; a fine of the Galactic I.R.S. on the way (a random event of every
// pass through the menu) is paid with Enter first. False when the menu never came.
bool toMainMenu(ScriptedCaller& caller, int timeoutMs = 20000);
// Waits for `text`, answering the tax inspector (a random visit at any pass through the main menu,
// which can come before the day's arrival) on the way.
bool pastFinesTo(ScriptedCaller& caller, const std::string& text, int timeoutMs = 20000);
// Types Q at the main menu until the door says it returns to the BBS, paying a fine that came first.
bool quitToBbs(ScriptedCaller& caller, int timeoutMs = 20000);

// A stranger takes a ship under his own name, declines ANSI music, pays any tax fine and quits at the
// main menu. False (with the screen in the test's failure output) when a step never came.
bool newPlayerQuits(ScriptedCaller& caller);

}  // namespace vt::testing
