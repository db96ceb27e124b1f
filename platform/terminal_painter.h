// Mirrors the local screen memory to the sysop's terminal: code page 437 as UTF-8, PC attributes as SGR,
// and only the cells that changed since the last paint.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/local_screen.h"

namespace vt {

// Turns screen states into terminal bytes. It keeps a shadow of what the terminal shows, so each update
// sends only the differences. Owns no descriptor: what it produces goes wherever the caller writes it.
class ScreenPainter {
 public:
  // Appends to `out` the bytes that make a terminal showing the last state show `screen`.
  void update(const LocalScreen& screen, std::string& out);
  // The terminal's content is unknown (first paint, resize, resume): the next update redraws all.
  void invalidate() { valid_ = false; }

 private:
  void moveTo(int column, int row, std::string& out);
  void setAttribute(uint8_t attribute, std::string& out);

  std::array<ScreenCell, kScreenColumns * kScreenRows> shadow_{};
  bool valid_ = false;
  uint64_t generation_ = 0;
  int attribute_ = -1;          // SGR state of the terminal, -1 unknown
  int column_ = 0, row_ = 0;    // terminal cursor, 0 unknown
  int cursorShown_ = -1;        // -1 unknown
};

// The SGR sequence that switches a terminal from attribute `from` (-1: unknown) to `to`.
std::string attributeSgr(int from, uint8_t to);

// ---- The process-wide painter on the console (console_terminal.h) ----
// Starts painting when the console is usable and VT4471_NO_PAINT is not set to a non-empty value other
// than 0: alternate screen, auto-wrap off, a full redraw. Returns whether it paints.
bool startPainter(int callerFd = -1);
bool painterActive();
// Shows every pending change now; called before the program waits (for a key, a tune, a delay).
void paintNow();
// Cheap check after output: paints when enough has changed or some time has passed since the last paint.
void paintIfDue();
// Stops painting and restores the terminal.
void stopPainter();

}  // namespace vt
