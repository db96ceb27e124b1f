// What the key waits call in other parts of the game: the background events while aboard, the sysop's
// console, the item-trade memory and the local screen. Each owner replaces its placeholder body in
// wait_hooks.cpp with the real one (or moves the definition into its own file and deletes it there).
#pragma once

#include <string_view>

#include "door/door_context.h"
#include "platform/env.h"  // WallTime
#include "door/recently_traded.h"  // clearRecentlyTraded, at every minute tick

namespace vt {

// Background events: one pass; the passes of the second's event window, which the key wait makes
// once a second; and how long the wait may sleep before its next wake-up for them (-1: not aboard).
void backgroundPoll(DoorContext& ctx);
void backgroundWindow(DoorContext& ctx);
int msUntilBackgroundPass(const WallTime& now);

// Sysop console: an extended local key (reads the scan code that follows the 0), the function-key line,
// the status line, the chat.
void sysopKey(DoorContext& ctx);
void showKeyHelp(DoorContext& ctx);
void drawStatusLine(DoorContext& ctx);
void runChat(DoorContext& ctx);


// The local screen: the cursor (1-based) and a line shown to the sysop only.
int localCursorX();
int localCursorY();
void showLocalLine(std::string_view text);

}  // namespace vt
