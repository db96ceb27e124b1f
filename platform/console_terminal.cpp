/*
 * Finds the session's own terminal, changes its modes on request and undoes those changes on exit
 * or on a fatal signal. The state sits in one global, g_console, shared by the normal code and the
 * signal handler. consoleOpen has to succeed first, as the mode changes do nothing without a
 * descriptor. A change that needs undoing calls markChanged before it touches the terminal; that
 * clears `restored` and, the first time, installs the atexit and signal handlers. consoleRestore
 * and the signal handler both end in restoreTerminalNow, which acts only while `restored` is 0.
 */
#include "platform/console_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vt {

namespace {

// Read by the signal handlers, so kept as plain flags and a preformatted reset.
struct ConsoleState {
  volatile sig_atomic_t fd = -1;
  volatile sig_atomic_t opened = 0;      // consoleOpen has decided
  volatile sig_atomic_t usable = 0;
  volatile sig_atomic_t haveSaved = 0;   // `saved` holds the termios found
  volatile sig_atomic_t raw = 0;
  volatile sig_atomic_t altScreen = 0;
  volatile sig_atomic_t cursorHidden = 0;
  volatile sig_atomic_t autoWrapOff = 0;
  volatile sig_atomic_t mouseOn = 0;
  volatile sig_atomic_t restored = 1;    // nothing to undo
  termios saved{};
};

ConsoleState g_console;
std::vector<std::string> g_exitNotes;
bool g_handlersInstalled = false;

const int kTermSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Used on the restore path. Unlike consoleWrite it does not wait on EAGAIN: any error but EINTR
// drops the rest.
void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void writeLiteral(int fd, const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  writeAll(fd, s, n);
}

// Async-signal-safe: only write() and tcsetattr().
void restoreTerminalNow() {
  if (g_console.restored) return;
  // Set before the first write, so a signal that lands during the restore, or the atexit call
  // after it, does not start a second one.
  g_console.restored = 1;
  int fd = g_console.fd;
  if (fd < 0) return;
  // Colours, auto-wrap and a visible cursor are every terminal's defaults; the painter may have
  // changed any of them.
  writeLiteral(fd, "\x1b[0m\x1b[?7h\x1b[?25h");
  if (g_console.mouseOn) writeLiteral(fd, "\x1b[?1006l\x1b[?1000l");
  g_console.mouseOn = 0;
  if (g_console.altScreen) writeLiteral(fd, "\x1b[?1049l");
  g_console.autoWrapOff = 0;
  g_console.cursorHidden = 0;
  g_console.altScreen = 0;
  // Without a saved termios, raw mode was never entered and there are no line settings to put
  // back.
  if (g_console.haveSaved) ::tcsetattr(fd, TCSANOW, &g_console.saved);
  g_console.raw = 0;
}

// The default action is reinstated before the raise, so the process still dies of the same signal
// and its parent sees that in the exit status.
void onFatalSignal(int sig) {
  int savedErrno = errno;
  restoreTerminalNow();
  errno = savedErrno;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void atExitRestore() { consoleRestore(); }

void installHandlers() {
  if (g_handlersInstalled) return;
  g_handlersInstalled = true;
  std::atexit(atExitRestore);
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kTermSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0) continue;
    // Someone else ends the run on this signal (or it is ignored): the exit restores.
    if (old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO)) continue;
    ::sigaction(sig, &sa, nullptr);
  }
  // The kernel resets the action as the handler starts, so a second crash of the same kind inside
  // it kills the process instead of looping.
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kCrashSignals) ::sigaction(sig, &sa, nullptr);
}

void markChanged() {
  g_console.restored = 0;
  installHandlers();
}

}  // namespace

bool consoleOpen(int callerFd) {
  // A refusal is remembered too: until consoleClose, later calls repeat the first answer whatever
  // callerFd they pass.
  if (g_console.opened) return g_console.usable;
  g_console.opened = 1;
  // Standard output must be this session's controlling terminal.
  if (!::isatty(STDOUT_FILENO) || ::tcgetsid(STDOUT_FILENO) != ::getsid(0)) return false;
  if (callerFd >= 0) {
    struct stat caller {}, out {};
    // Equal st_rdev on a character device means both descriptors lead to the same terminal, even
    // if they were opened separately.
    if (::fstat(callerFd, &caller) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISCHR(caller.st_mode) &&
        caller.st_rdev == out.st_rdev) {
      return false;  // the caller is on our own terminal: there is no sysop screen
    }
  }
  // Opened afresh for reading and writing: standard output may be write-only.
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  g_console.fd = fd;
  g_console.usable = 1;
  return true;
}

int consoleFd() { return g_console.fd; }

bool consoleEnterRaw() {
  if (g_console.fd < 0) return false;
  if (g_console.raw) return true;
  // Saved only once per open, so entering raw mode again after a restore still starts from the
  // settings first found.
  if (!g_console.haveSaved) {
    if (::tcgetattr(g_console.fd, &g_console.saved) != 0) return false;
    g_console.haveSaved = 1;
  }
  termios raw = g_console.saved;
  raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  // CSIZE is a mask of several bits, so it is cleared before CS8 is set.
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // With VMIN 1 and VTIME 0 a blocking read returns as soon as one byte is there, with no timeout.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Comes before tcsetattr, so a signal between the two already finds the handler in place and the
  // restore due.
  markChanged();
  if (::tcsetattr(g_console.fd, TCSADRAIN, &raw) != 0) return false;
  g_console.raw = 1;
  return true;
}

bool consoleIsRaw() { return g_console.raw; }

bool consoleWrite(std::string_view bytes) {
  int fd = g_console.fd;
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // A non-blocking descriptor shared with the keyboard reader: wait until the terminal drains.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        ::select(fd + 1, nullptr, &set, nullptr, nullptr);
        continue;
      }
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void consoleUseAlternateScreen() {
  if (g_console.fd < 0 || g_console.altScreen) return;
  markChanged();
  // Set before the sequence goes out, so a signal in between still leaves the alternate screen.
  g_console.altScreen = 1;
  consoleWrite("\x1b[?1049h");
}

void consoleSetCursorVisible(bool visible) {
  if (g_console.fd < 0) return;
  // Only hiding needs a later undo; showing the cursor is already the state the restore writes.
  if (!visible) markChanged();
  g_console.cursorHidden = visible ? 0 : 1;
  consoleWrite(visible ? "\x1b[?25h" : "\x1b[?25l");
}

void consoleSetAutoWrap(bool on) {
  if (g_console.fd < 0) return;
  if (!on) markChanged();
  g_console.autoWrapOff = on ? 0 : 1;
  consoleWrite(on ? "\x1b[?7h" : "\x1b[?7l");
}

void consoleSetMouseReporting(bool on) {
  if (g_console.fd < 0) return;
  if (on) markChanged();
  g_console.mouseOn = on ? 1 : 0;
  consoleWrite(on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l");
}

void consoleAddExitNote(std::string line) { g_exitNotes.push_back(std::move(line)); }

void consoleRestore() {
  // Runs before the notes, which would otherwise land on the alternate screen and vanish with it.
  restoreTerminalNow();
  if (!g_exitNotes.empty()) {
    int fd = g_console.fd >= 0 ? static_cast<int>(g_console.fd) : STDERR_FILENO;
    for (const std::string& line : g_exitNotes) {
      writeAll(fd, line.data(), line.size());
      writeAll(fd, "\r\n", 2);
    }
    // Cleared once printed, so the atexit call after an explicit restore does not repeat them.
    g_exitNotes.clear();
  }
}

void consoleClose() {
  // Has to precede the close, since both the restore and the notes write through this descriptor.
  consoleRestore();
  if (g_console.fd >= 0) ::close(g_console.fd);
  g_console.fd = -1;
  g_console.opened = 0;
  g_console.usable = 0;
  // Makes the next open read the termios afresh instead of restoring settings from the closed one.
  g_console.haveSaved = 0;
}

}  // namespace vt
