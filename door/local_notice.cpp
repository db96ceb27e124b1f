#include "door/local_notice.h"

#include <string>

#include "door/door_context.h"
#include "door/output.h"

namespace vt {

namespace {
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

}  // namespace vt
