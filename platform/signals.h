// Hang-up signals. A BBS ends a door by SIGHUP (the caller's line went away), then SIGTERM, then
// SIGKILL a few seconds later; both first signals mean "the carrier is gone", so the visit unwinds and
// the player is saved in time. A write to a closed socket or pipe must not kill the door: SIGPIPE is
// ignored and the write's EPIPE tells the link instead.
#pragma once

namespace vt {

// Installs the handlers. Waits in poll() or read() are interrupted (no SA_RESTART) so they notice.
void installHangUpSignals();
// A SIGHUP or SIGTERM has arrived since the start (or the last reset).
bool hangUpSignalled();
// Forgets an earlier signal (tests).
void resetHangUpSignal();

}  // namespace vt
