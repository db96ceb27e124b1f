// Opens the caller's link for the link set-up of start-up.
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// Opens the link of a remote run: standard I/O or the DOOR32.SYS socket when start-up asked for one
// (door/link_request.h), else serial port `port`. False when nothing could be opened: the run is local.
bool openLinkForPort(uint8_t port, DoorContext& ctx);

}  // namespace vt
