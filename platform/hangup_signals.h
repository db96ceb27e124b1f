// SIGHUP and SIGTERM are how a BBS ends a door (SIGHUP, then SIGTERM after a few seconds, then SIGKILL):
// both mean the caller is gone, and the visit must unwind so the shut-down saves the player. The
// handlers only note the signal and wake any wait through a pipe; the waits do the rest. SIGPIPE is
// ignored so a vanished peer shows up as EPIPE on write.
#pragma once

namespace vt {

// Installs the handlers once per process (later calls do nothing).
void installHangupSignals();
// A SIGHUP or SIGTERM has arrived.
bool hangupSignalled();
// Readable once a hang-up signal has arrived: include it in every wait (-1 before installation).
int hangupWakeFd();
// A dump of the local screen was asked for with SIGUSR1 (tests read the sysop's screen this way).
bool dumpRequested();
void clearDumpRequest();
// Forgets a noted signal (tests).
void resetHangupSignals();

}  // namespace vt
