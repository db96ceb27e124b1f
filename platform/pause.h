// Every timed pause of the game (a delay after a message, a tune, a poll) goes through pauseMs, so that
// what was written before the pause reaches the caller and the sysop's screen before it, not together
// with what follows it. The door installs the flush when it sets up the caller's link.
#pragma once

namespace vt {

using PauseFlush = void (*)();
// The function run before every pause (nullptr: none).
void setPauseFlush(PauseFlush flush);
// Flushes, then sleeps ms milliseconds through env().
void pauseMs(int ms);

}  // namespace vt
