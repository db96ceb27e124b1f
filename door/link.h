// The link operations the rest of the game uses to reach the caller. They do nothing in a local run.
// The link itself (serial port, standard input and output, or an inherited telnet socket) is chosen at
// start-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_context.h"

namespace vt {

// True in a local run; otherwise whether the caller is still connected.
bool linkCarrier(DoorContext& ctx);
// A byte from the caller is waiting (false in a local run).
bool linkByteWaiting(DoorContext& ctx);
// A waiting local key first, else a waiting byte from the caller, else 0.
uint8_t linkReadKey(DoorContext& ctx);
// Sends bytes to the caller (nothing in a local run).
void linkSend(std::string_view bytes, DoorContext& ctx);
// Throws away input waiting from the caller and from the local keyboard.
void discardInput(DoorContext& ctx);
// Empties the queues and gives the port back.
void linkClose(DoorContext& ctx);
// RTS and CTS handshaking from the configuration.
void applyHandshake(DoorContext& ctx);

}  // namespace vt
