// Opening the caller's link for a port at start-up.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// Opens the link of `port` (1..8) for the caller described by ctx (its configuration is already in
// ctx.config). Returns false when it cannot be opened; the run then becomes local.
bool openLinkForPort(uint8_t port, DoorContext& ctx);

}  // namespace vt
