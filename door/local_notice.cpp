#include "door/local_notice.h"

#include <cstdio>
#include <string>
#include <vector>

#include "door/door_context.h"
#include "door/output.h"
#include "platform/console_terminal.h"
#include "platform/cp437.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace vt {

namespace {

bool g_notesToStderr = false;

// A context without a link: the output operations then reach the local screen only.
DoorContext localOnly() {
  DoorContext ctx;
  ctx.isLocal = true;
  ctx.comPort = 0;
  ctx.colourEnabled = true;
  return ctx;
}

}  // namespace

void localText(std::string_view text) {
  DoorContext ctx = localOnly();
  writeText(text, ctx);
}

void localLine(std::string_view text) {
  DoorContext ctx = localOnly();
  writeLine(text, ctx);
}

void localColour(int foreground, int background) {
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour order to ANSI colour order
  std::string seq = "\x1b[0;";
  if (foreground & 8) seq += "1;";
  seq += std::to_string(30 + kAnsi[foreground & 7]) + ";" + std::to_string(40 + kAnsi[background & 7]) + "m";
  localText(seq);
}

void setNotesToStandardError(bool on) { g_notesToStderr = on; }

void keepLastLinesForExit(int count) {
  if (!painterActive()) return;
  std::vector<std::string> lines;
  for (int row = 24; row >= 1 && static_cast<int>(lines.size()) < count; --row) {
    std::string text = screenText(1, 80, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) lines.insert(lines.begin(), cp437ToUtf8(text));
  }
  for (auto& line : lines) consoleAddExitNote(std::move(line));
}

void localNote(std::string_view line) {
  localLine(line);
  keepNoteForExit(line);
}

void keepNoteForExit(std::string_view line) {
  if (painterActive()) {
    // The local screen goes with the alternate screen at exit: the line is shown again after it.
    consoleAddExitNote(std::string(line));
    return;
  }
  std::FILE* out = g_notesToStderr ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace vt
