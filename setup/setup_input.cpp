#include "setup/setup_input.h"

#include <poll.h>

#include <deque>

#include "platform/console_terminal.h"
#include "platform/local_keyboard.h"
#include "platform/terminal_painter.h"

namespace vt::setup {

namespace {

struct MouseState {
  bool present = false;
  bool shown = false;
  int x = 0, y = 0;
  int presses[2] = {0, 0};
};
MouseState g_mouse;

// Moves one mouse report into the press counts (only presses count, as the driver's did).
void takeMouseReport() {
  MouseReport r = readLocalMouse();
  if (!g_mouse.present || !r.pressed) return;
  int button = r.button == 0 ? 0 : r.button == 2 ? 1 : -1;
  if (button < 0) return;
  g_mouse.x = (r.column - 1) * 8;
  g_mouse.y = (r.row - 1) * 8;
  ++g_mouse.presses[button];
}

// The reports that came before the next key.
void collectMouse() {
  while (localMouseBeforeKey()) takeMouseReport();
}

// Sleeps until the terminal has something or a pending Esc must be decided; false when nothing more can
// come.
bool waitForTerminal() {
  int fd = localKeyboardFd();
  int timeout = localKeyboardTimeoutMs();
  if (fd < 0 && timeout < 0) return false;
  pollfd p{fd, POLLIN, 0};
  ::poll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, timeout);
  if (fd >= 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) return false;
  return true;
}

SetupInput keyInput() {
  SetupInput in;
  uint8_t k = readLocalKey();
  if (k == 0) {
    in.extended = true;
    k = readLocalKey();
  }
  in.key = k;
  return in;
}

}  // namespace

SetupInput waitInput(bool mouseToo, bool rightToo) {
  for (;;) {
    paintNow();
    // Clicks and keys are taken in the order they came, one report at a time, so two quick clicks stay
    // two.
    if (localMouseBeforeKey()) {
      takeMouseReport();
      for (int button = 0; button < 2; ++button) {
        if (g_mouse.presses[button] == 0) continue;
        g_mouse.presses[button] = 0;
        if (!mouseToo || (button == 1 && !rightToo)) continue;  // a click nobody waits for
        SetupInput in;
        in.kind = SetupInput::Kind::Click;
        in.button = button;
        in.column = g_mouse.x / 8 + 1;
        in.row = g_mouse.y / 8 + 1;
        return in;
      }
      continue;
    }
    if (localKeyWaiting()) return keyInput();
    if (!waitForTerminal()) {
      SetupInput in;
      in.key = kEsc;
      in.endOfInput = true;
      return in;
    }
  }
}

void waitKeyOrClick(bool mouseToo) { waitInput(mouseToo, true); }

bool keyWaiting() { return localKeyWaiting(); }

uint8_t readKey() {
  for (;;) {
    paintNow();
    if (localKeyWaiting()) return readLocalKey();
    if (!waitForTerminal()) return kEsc;
  }
}

void discardKeys() { discardLocalKeys(); }

void mouseInit() {
  g_mouse = MouseState{};
  if (consoleFd() >= 0) {
    consoleSetMouseReporting(true);
    g_mouse.present = true;
  }
}

void mouseOff() {
  if (consoleFd() >= 0) consoleSetMouseReporting(false);
}

bool mousePresent() { return g_mouse.present; }

void showPointer() {
  if (g_mouse.present) g_mouse.shown = true;
}

void hidePointer() {
  if (g_mouse.present) g_mouse.shown = false;
}

bool pointerShown() { return g_mouse.shown; }

void readPointer(int* x, int* y) {
  *x = g_mouse.present ? g_mouse.x : 0;
  *y = g_mouse.present ? g_mouse.y : 0;
}

void placePointer(int column, int row) {
  if (!g_mouse.present) return;
  g_mouse.x = (column < 1 ? 1 : column) * 8 - 1;
  g_mouse.y = (row < 1 ? 1 : row) * 8 - 1;
}

bool buttonClicked(int button) {
  if (!g_mouse.present || button < 0 || button > 1) return false;
  collectMouse();
  bool clicked = g_mouse.presses[button] > 0;
  g_mouse.presses[button] = 0;
  return clicked;
}

void setMousePresent(bool present) {
  g_mouse = MouseState{};
  g_mouse.present = present;
}

}  // namespace vt::setup
