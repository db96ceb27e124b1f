// Opening the caller's link at start-up from what the door's setup found: a serial port, standard
// input and output ("/STDIO"), a DOOR32.SYS telnet socket, or none in a local run.
#pragma once

#include <string>

#include "door/door_config.h"
#include "door/door_context.h"

namespace vt {

// Copies the configuration into ctx and opens the link; a link that cannot be opened makes the run local.
void openCallerLink(const DoorSetup& setup, DoorContext& ctx);

// Whether standard error reaches the caller (a door started on the BBS's pseudo-terminal or socket):
// then failures are kept off it.
bool standardErrorReachesTheCaller(const DoorSetup& setup);

// Why the link the BBS asked for could not be used ("" when it could).
std::string linkFailure();

}  // namespace vt
