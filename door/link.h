// The link operations the rest of the game uses to reach the caller. They do nothing in a local run.
// The link itself (serial port, standard input and output, or an inherited telnet socket) is chosen at
// start-up (door/link_setup.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_context.h"

namespace vt {

// True in a local run; otherwise whether the caller is still connected. A hang-up signal (SIGHUP,
// SIGTERM) ends the visit on every kind of run.
bool linkCarrier(DoorContext& ctx);
// A byte from the caller is waiting (false in a local run).
bool linkByteWaiting(DoorContext& ctx);
// A waiting local key first, else a waiting byte from the caller, else 0.
uint8_t linkReadKey(DoorContext& ctx);
// Sends bytes to the caller (nothing in a local run). Bytes are gathered into blocks and leave before
// the next wait for input, or at linkFlush.
void linkSend(std::string_view bytes, DoorContext& ctx);
// Throws away input waiting from the caller and from the local keyboard.
void discardInput(DoorContext& ctx);
// Sends what is still queued and gives the port back.
void linkClose(DoorContext& ctx);
// RTS and CTS handshaking from the configuration.
void applyHandshake(DoorContext& ctx);

// A key was just taken: the carrier and byte-waiting checks up to the next wait for input may rely
// on the read that brought it instead of each reading again (door/link_port.h).
void linkTrustLastRead(DoorContext& ctx);
// A waiting byte from the caller only (0 when none; local keys are not looked at).
uint8_t linkTakeByte(DoorContext& ctx);
// Sends everything queued for the caller now. Anything that pauses without waiting for input (a delay,
// an animation) calls this first so the caller sees what came before the pause.
void linkFlush(DoorContext& ctx);
// Makes every timed pause (platform/pause.h) send what is queued for the caller and paint the local
// screen first. Set-up of the link does this.
void flushLinkBeforePauses();
// Sleeps until input may have arrived from the caller or the local keyboard, a hang-up signal came,
// or timeoutMs passed (negative: no limit). Queued output is sent first. Never spins.
void waitForInput(int timeoutMs, DoorContext& ctx);
// The same, for waits that read nothing from the local keyboard: a key waiting there does not end it.
void waitForCaller(int timeoutMs, DoorContext& ctx);

}  // namespace vt
