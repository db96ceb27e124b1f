/*
 * Paints the local screen on a terminal by sending the differences from a shadow copy. paintNow
 * refreshes the watchers, lets ScreenPainter::update append the bytes to a buffer and writes that
 * to the console; paintIfDue does so only when enough changes or time have built up. ScreenPainter
 * also tracks the terminal's cursor and colours, so its output must reach the terminal whole and
 * in order. Painting begins with startPainter and ends with stopPainter or a failed write.
 */
#include "platform/terminal_painter.h"

#include <signal.h>

#include <cstdlib>
#include <cstring>

#include "platform/console_terminal.h"
#include "platform/cp437.h"
#include "platform/env.h"
#include "platform/node_watch.h"

namespace vt {

namespace {

// PC colour number (blue in bit 0, red in bit 2) to the ANSI colour number (red in bit 0, blue in bit 2).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// Attribute 0x1E (bright yellow on blue) gives 93 here and 44 for the background.
int foregroundCode(uint8_t a) { return ((a & 0x08) ? 90 : 30) + kPcToAnsi[a & 7]; }
int backgroundCode(uint8_t a) { return 40 + kPcToAnsi[(a >> 4) & 7]; }

// Cells that must differ before a paint hides the cursor so it does not dance across the screen.
constexpr int kHideCursorAbove = 8;

}  // namespace

std::string attributeSgr(int from, uint8_t to) {
  std::string out = "\x1b[";
  // The partial form has no code to end blinking, so leaving a blinking attribute needs a reset,
  // which also drops the colours and makes both be sent again.
  bool full = from < 0 || ((from & 0x80) && !(to & 0x80));
  if (full) {
    out += "0;";
    appendNumber(out, foregroundCode(to));
    out += ';';
    appendNumber(out, backgroundCode(to));
    if (to & 0x80) out += ";5";
  } else {
    // From 0x07 to 0x1E both colours differ and the result is ESC[93;44m; from 0x17 to 0x1E only
    // 93 is sent.
    bool first = true;
    auto add = [&](int code) {
      if (!first) out += ';';
      appendNumber(out, code);
      first = false;
    };
    uint8_t f = static_cast<uint8_t>(from);
    if ((f & 0x0F) != (to & 0x0F)) add(foregroundCode(to));
    if ((f & 0x70) != (to & 0x70)) add(backgroundCode(to));
    if ((to & 0x80) && !(f & 0x80)) add(5);
    // Nothing differs. An empty parameter list must not go out, since ESC[m means a full reset.
    if (first) return {};
  }
  out += 'm';
  return out;
}

void ScreenPainter::moveTo(int column, int row, std::string& out) {
  if (row == row_ && column == column_) return;
  // A relative move is shorter but needs a known column. From column 5 to 9 it is ESC[4C, to
  // column 6 just ESC[C, as a missing count means 1.
  if (row == row_ && column_ > 0 && column > column_) {
    out += "\x1b[";
    if (column - column_ > 1) appendNumber(out, column - column_);
    out += 'C';
  } else {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
  }
  column_ = column;
  row_ = row;
}

void ScreenPainter::setAttribute(uint8_t attribute, std::string& out) {
  if (attribute_ == attribute) return;
  out += attributeSgr(attribute_, attribute);
  attribute_ = attribute;
}

void ScreenPainter::update(const LocalScreen& screen, std::string& out) {
  // An unchanged generation skips the whole comparison, so a change to the screen shows only if
  // its generation changes too.
  if (valid_ && screen.generation == generation_) return;
  bool full = !valid_;
  if (full) {
    // Colours are reset before the clear, because many terminals fill the cleared area with the
    // current background.
    out += "\x1b[0m\x1b[2J";
    attribute_ = -1;
    column_ = row_ = 0;
    cursorShown_ = -1;
  }
  // Counted before anything is sent, as the cursor has to be hidden ahead of the first cell.
  int changed = 0;
  if (!full) {
    for (std::size_t i = 0; i < shadow_.size(); ++i) changed += shadow_[i] != screen.cells[i];
  }
  if ((full || changed > kHideCursorAbove) && cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::size_t i = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
      const ScreenCell& cell = screen.cells[i];
      if (!full && shadow_[i] == cell) continue;
      moveTo(column, row, out);
      setAttribute(cell.attribute, out);
      out += cp437Utf8(cell.character);
      shadow_[i] = cell;
      // Writing the last column leaves terminals in differing wrap states: position afresh.
      column_ = column < kScreenColumns ? column + 1 : 0;
    }
  }
  // Done last, since painting cells moves the terminal's cursor. It also puts the cursor right
  // when only its position changed.
  if (screen.cursorVisible) {
    moveTo(screen.cursorColumn, screen.cursorRow, out);
    if (cursorShown_ != 1) {
      out += "\x1b[?25h";
      cursorShown_ = 1;
    }
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  valid_ = true;
  generation_ = screen.generation;
}

// ---- Process-wide painter ----

namespace {

// Changes after which output is painted without waiting for the program to pause.
constexpr uint64_t kPaintAfterChanges = 4096;
// Milliseconds after which pending output is painted even while output goes on.
constexpr int64_t kPaintAfterMs = 50;

struct PainterRun {
  bool active = false;
  ScreenPainter painter;
  uint64_t paintedGeneration = 0;
  int64_t paintedAtMs = 0;
  std::string buffer;
};

PainterRun g_painter;
// This type can be written by a handler without being seen half done.
volatile sig_atomic_t g_resized = 0;

void onResize(int) { g_resized = 1; }

bool paintingDisabled() {
  const char* v = std::getenv("VT4471_NO_PAINT");
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

bool startPainter(int callerFd) {
  if (g_painter.active) return true;
  if (paintingDisabled() || !consoleOpen(callerFd)) return false;
  // A new painter has no valid shadow, so the first paint below redraws everything.
  g_painter = PainterRun{};
  g_painter.active = true;
  consoleUseAlternateScreen();
  consoleSetAutoWrap(false);
  struct sigaction sa {};
  sa.sa_handler = onResize;
  sigemptyset(&sa.sa_mask);
  // Unlike the hang-up signals, a resize should not break off a blocking read.
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &sa, nullptr);
  paintNow();
  return true;
}

bool painterActive() { return g_painter.active; }

void paintNow() {
  // Runs before the test for an active painter, so watchers are served even when nothing is
  // painted here.
  updateWatchers();
  if (!g_painter.active) return;
  if (g_resized) {
    // Cleared before the redraw: a resize that arrives during it sets the flag again and is
    // handled by the next paint.
    g_resized = 0;
    g_painter.painter.invalidate();
  }
  g_painter.buffer.clear();
  g_painter.painter.update(localScreen(), g_painter.buffer);
  g_painter.paintedGeneration = localScreen().generation;
  g_painter.paintedAtMs = env().monotonicMs();
  // A failed write turns painting off, and later calls then skip the terminal.
  if (!g_painter.buffer.empty() && !consoleWrite(g_painter.buffer)) g_painter.active = false;  // terminal gone
}

void paintIfDue() {
  updateWatchersIfDue();
  if (!g_painter.active) return;
  // After 50 ms without a paint the first change goes out at once; in a burst, changes collect
  // until 4096 are pending or the time is up. What is left over waits for the next call.
  uint64_t pending = localScreen().generation - g_painter.paintedGeneration;
  if (pending == 0) return;
  if (pending >= kPaintAfterChanges || env().monotonicMs() - g_painter.paintedAtMs >= kPaintAfterMs) paintNow();
}

// Does nothing when painting is off, so a second call does not restore the console again.
void stopPainter() {
  if (!g_painter.active) return;
  g_painter.active = false;
  consoleRestore();
}

}  // namespace vt
