// The sysop's console: the status line on row 25 of the local screen (never sent to the caller), the
// function keys, the local sound switch and the split-screen chat.
#pragma once

#include <string>

#include "door/door_context.h"
#include "door/wait_hooks.h"  // drawStatusLine, showKeyHelp, sysopKey, runChat

namespace vt {

// Whether ANSI music also plays on the PC speaker, kept in LocSnd.Flg as one digit.
bool localSound();
// Start-up: off unless LocSnd.Flg holds the number 1.
void readLocalSound();
// Sets the switch and writes LocSnd.Flg ("1" or "0"); a failed write is shown on the local screen.
void writeLocalSound(bool on);

// The free memory in kilobytes, noted once at start-up for the status line.
void noteFreeMemory();
const std::string& freeMemoryText();
void setFreeMemoryText(std::string text);

// The 79 characters of the status line as drawStatusLine writes them.
std::string statusLineText(DoorContext& ctx);

// A remote run listens for a sysop who watches the node from another terminal (platform/node_watch.h).
// When it cannot, the reason goes to the local screen and the log, and the visit goes on.
void startSysopWatch(DoorContext& ctx);

// Returns the console's state to that of a fresh run (sound off, no memory noted).
void resetSysopConsole();

}  // namespace vt
