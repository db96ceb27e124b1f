#include "platform/local_keyboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/env.h"
#include "platform/key_decoder.h"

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
};

KeyboardState& state() {
  static KeyboardState s;
  return s;
}

void openTerminal(KeyboardState& s) {
  s.mode = Mode::None;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return;
  }
  s.fd = fd;
  s.ownsFd = true;
  s.mode = Mode::Terminal;
  if (t.c_lflag & ICANON) {  // nobody has set raw mode yet
    s.saved = t;
    s.restoreTermios = true;
    termios raw = t;
    ::cfmakeraw(&raw);
    raw.c_oflag |= OPOST;  // keep output processing for anything printed to the terminal
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
  }
}

// Moves whatever the terminal has sent into the decoder.
void pump(KeyboardState& s) {
  if (s.mode == Mode::Unopened) openTerminal(s);
  int64_t now = env().monotonicMs();
  if (s.mode == Mode::Terminal) {
    uint8_t buf[256];
    for (;;) {
      ssize_t n = ::read(s.fd, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) s.decoder.feed(buf[i], now);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (n < 0 && errno != EAGAIN)) {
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
  if (s.mode == Mode::None) return false;
  pump(s);
  return s.decoder.hasKey();
}

uint8_t readLocalKey() {
  KeyboardState& s = state();
  if (!s.decoder.hasKey()) pump(s);
  return s.decoder.take();
}

void discardLocalKeys() {
  KeyboardState& s = state();
  if (s.mode == Mode::None) return;
  pump(s);
  s.decoder.clear();
}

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
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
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
