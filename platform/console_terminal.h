// The sysop's terminal: the controlling terminal of the process when standard output is that terminal.
// The local screen painter writes to it and the local keyboard reads from it through the same descriptor.
//
// Whatever this module changes (termios, alternate screen, cursor, auto-wrap, colours) it puts back
// exactly once on every way out: a normal exit or exit() from a run-time error (atexit), SIGINT,
// SIGQUIT, SIGTERM and SIGHUP (restore, then die of the signal as before), and crash signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT: restore, then re-raise). A handler that another part of the program
// already installed for SIGTERM or SIGHUP (to end the visit cooperatively) is left in place; the exit
// that follows restores the terminal.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// Opens the controlling terminal when standard output is that terminal and it is not the caller's
// (callerFd, when not -1, is the caller's link: a run whose caller is on our own terminal has no
// sysop console). Returns whether the console is usable; calling it again returns the same answer.
bool consoleOpen(int callerFd = -1);
// Descriptor of the console, -1 when there is none.
int consoleFd();
// Raw mode: no echo, no line editing, no signals from keys, 8-bit input; output processing stays on.
bool consoleEnterRaw();
bool consoleIsRaw();

// Writes all bytes, retrying interrupted and short writes. False when the terminal is gone.
bool consoleWrite(std::string_view bytes);

// Screen modes whose undoing the restore takes care of.
void consoleUseAlternateScreen();
void consoleSetCursorVisible(bool visible);
void consoleSetAutoWrap(bool on);
// xterm mouse reporting of button presses and releases in the SGR encoding (modes 1000 and 1006).
void consoleSetMouseReporting(bool on);

// A line shown on the normal screen after the terminal has been restored at exit (for instance the
// message of a run-time error, which would otherwise vanish with the alternate screen).
void consoleAddExitNote(std::string line);

// Puts the terminal back as it was found (idempotent) and prints the exit notes.
void consoleRestore();
// Restores and closes the console; a later consoleOpen starts afresh.
void consoleClose();

}  // namespace vt
