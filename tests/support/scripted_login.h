// Common visits of a scripted caller.
#pragma once

#include "support/scripted_caller.h"

namespace vt::testing {

// A stranger takes a ship under his own name, declines ANSI music, pays any tax fine and quits at the
// main menu. False (with the screen in the test's failure output) when a step never came.
bool newPlayerQuits(ScriptedCaller& caller);

}  // namespace vt::testing
