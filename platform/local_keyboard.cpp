#include "platform/local_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "platform/console_terminal.h"
#include "platform/env.h"
#include "platform/key_decoder.h"
#include "platform/node_watch.h"

namespace vt {

namespace {

enum class Mode { Unopened, Terminal, Scripted, None };

struct KeyboardState {
  Mode mode = Mode::Unopened;
  int fd = -1;
  bool ownsFd = false;
  bool restoreTermios = false;
  termios saved{};
  KeyDecoder decoder;
  std::deque<uint8_t> watched;  // keys from watchers
};

// A watcher that floods keys cannot make the queue grow without end.
constexpr std::size_t kMaxWatchedKeys = 256;

KeyboardState& state() {
  static KeyboardState s;
  return s;
}

// The sysop's console is shared with the local screen's painter: it opens the terminal and owns its
// modes; the keyboard only asks for raw mode and reads.
void openTerminal(KeyboardState& s) {
  s.mode = Mode::None;
  if (!consoleOpen() || !consoleEnterRaw()) return;
  s.fd = consoleFd();
  s.ownsFd = false;
  s.mode = s.fd >= 0 ? Mode::Terminal : Mode::None;
}

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

// Moves whatever the terminal has sent into the decoder.
void pump(KeyboardState& s) {
  if (s.mode == Mode::Unopened) openTerminal(s);
  serveNodeWatchers();
  int64_t now = env().monotonicMs();
  if (s.mode == Mode::Terminal) {
    uint8_t buf[256];
    // The descriptor is shared and stays blocking: read only what poll() says is there.
    while (readable(s.fd)) {
      ssize_t n = ::read(s.fd, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) s.decoder.feed(buf[i], now);
        continue;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      {
        // The terminal went away: no local keyboard from now on.
        closeLocalKeyboard();
        s.mode = Mode::None;
      }
      break;
    }
  }
  s.decoder.settle(now);
}

}  // namespace

bool localKeyWaiting() {
  KeyboardState& s = state();
  pump(s);
  return s.decoder.hasKey() || !s.watched.empty();
}

uint8_t readLocalKey() {
  KeyboardState& s = state();
  if (!s.decoder.hasKey() && s.watched.empty()) pump(s);
  if (s.decoder.hasKey()) return s.decoder.take();
  if (s.watched.empty()) return 0;
  uint8_t key = s.watched.front();
  s.watched.pop_front();
  return key;
}

void discardLocalKeys() {
  KeyboardState& s = state();
  pump(s);
  s.decoder.clear();
  s.watched.clear();
}

void pushLocalKeys(std::string_view pcKeys) {
  KeyboardState& s = state();
  for (unsigned char c : pcKeys)
    if (s.watched.size() < kMaxWatchedKeys) s.watched.push_back(c);
}

bool localMouseWaiting() {
  KeyboardState& s = state();
  if (s.mode == Mode::None) return false;
  pump(s);
  return s.decoder.hasMouse();
}

MouseReport readLocalMouse() {
  KeyboardState& s = state();
  if (!s.decoder.hasMouse()) pump(s);
  return s.decoder.takeMouse();
}

bool localMouseBeforeKey() { return localMouseWaiting() && state().decoder.mouseBeforeNextKey(); }

int localKeyboardFd() {
  KeyboardState& s = state();
  if (s.mode == Mode::Unopened) openTerminal(s);
  return s.mode == Mode::Terminal ? s.fd : -1;
}

int localKeyboardTimeoutMs() { return state().decoder.msUntilSettled(env().monotonicMs()); }

void useLocalKeyboardFd(int fd) {
  closeLocalKeyboard();
  KeyboardState& s = state();
  s.fd = fd;
  s.ownsFd = false;
  s.mode = fd >= 0 ? Mode::Terminal : Mode::None;
}

void disableLocalKeyboard() {
  closeLocalKeyboard();
  state().mode = Mode::None;
}

void closeLocalKeyboard() {
  KeyboardState& s = state();
  if (s.fd >= 0) {
    if (s.restoreTermios) ::tcsetattr(s.fd, TCSANOW, &s.saved);
    if (s.ownsFd) ::close(s.fd);
  }
  s.fd = -1;
  s.ownsFd = false;
  s.restoreTermios = false;
  s.decoder.clear();
  s.watched.clear();
  if (s.mode == Mode::Terminal) s.mode = Mode::None;
}

void useScriptedLocalKeyboard() {
  closeLocalKeyboard();
  state().mode = Mode::Scripted;
  state().decoder.clear();
}

void feedLocalKeys(std::string_view bytes) {
  KeyboardState& s = state();
  int64_t now = env().monotonicMs();
  for (unsigned char c : bytes) s.decoder.feed(c, now);
}

}  // namespace vt
