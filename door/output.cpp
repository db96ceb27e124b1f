/*
 * Carries out each output operation for the remote caller and for the sysop's screen. Text and
 * colours go out as bytes that the local renderer then interprets too, while cursor moves and
 * clears send codes built from ctx.emulation and change the local screen directly. Remote bytes
 * leave through deliverRemote, to the installed sink or else the link. An operation whose code or
 * flag is missing from the emulation does nothing on either side, which keeps the two screens in
 * step.
 */
#include "door/output.h"

#include <algorithm>
#include <utility>

#include "door/emulation.h"
#include "door/link.h"
#include "door/link_setup.h"
#include "door/local_renderer.h"
#include "door/output_sink.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace vt {

namespace {

RemoteSink g_sink;

// Gives decimal digits or a single byte: with an offset of 31, row 5 becomes byte 36.
std::string coordinate(int value, const TerminalEmulation& e) {
  if (e.coordAsText) return std::to_string(value);
  return std::string(1, static_cast<char>(static_cast<uint8_t>(e.coordOffset + value)));
}

}  // namespace

void setRemoteSink(RemoteSink sink) { g_sink = std::move(sink); }

void deliverRemote(std::string_view bytes, DoorContext& ctx) {
  if (bytes.empty()) return;
  if (g_sink) {
    g_sink(bytes);
  } else {
    linkSend(bytes, ctx);
  }
}

void setUpLink(uint8_t port, int32_t speed, const DoorConfig& config, bool local, uint8_t node, DoorContext& ctx) {
  flushLinkBeforePauses();
  ctx.isLocal = local;
  // Port 0 and a local run mean the same, so whichever is given sets the other; a failed opening
  // below sets both again.
  ctx.comPort = local ? 0 : port;
  ctx.lineSpeed = 0;
  if (ctx.comPort == 0) ctx.isLocal = true;
  ctx.emulation = TerminalEmulation{};
  ctx.colourEnabled = false;
  // The link opener may need the caller's configuration (handshaking, the drop file's link details).
  ctx.config = config;
  ctx.nodeNumber = node;
  if (ctx.comPort != 0 && !openLinkForPort(ctx.comPort, ctx)) {
    ctx.isLocal = true;
    ctx.comPort = 0;
  }
  ctx.colourEnabled = true;
  ctx.hotKeys = true;
  ctx.hangUp = false;
  ctx.chatRequested = false;
  ctx.shownSpeed = static_cast<uint16_t>(speed & 0xFFFF);
  ctx.lineSpeed = speed;
}

void writeText(std::string_view text, DoorContext& ctx) {
  // The caller's copy goes first so that a tune plays on both sides together.
  if (!ctx.isLocal) deliverRemote(text, ctx);
  for (char c : text) renderChar(static_cast<uint8_t>(c));
  // Checked once per text and not once per character, after the whole text is in screen memory.
  paintIfDue();
}

void writeLine(std::string_view text, DoorContext& ctx) {
  std::string line(text);
  line += "\r\n";
  writeText(line, ctx);
}

void sendRemote(std::string_view text, DoorContext& ctx) {
  if (!ctx.isLocal) deliverRemote(text, ctx);
}

// The local cursor is moved directly, so the template need not be one the renderer understands.
// With ESC [ as lead-in, ";" between, "H" after, text coordinates and the row first, column 10 and
// row 5 go out as ESC [ 5;10H.
void gotoXY(int column, int row, DoorContext& ctx) {
  const TerminalEmulation& e = ctx.emulation;
  if (e.cursorTemplate.empty()) return;
  TemplateParts t = splitTemplate(e.cursorTemplate.str());
  int first = e.columnFirst ? column : row;
  int second = e.columnFirst ? row : column;
  std::string out = e.leadIn.str() + t.before;
  if (t.hasFirst) out += coordinate(first, e) + t.between;
  if (t.hasSecond) out += coordinate(second, e) + t.after;
  sendRemote(out, ctx);
  // A 0, which clearRows passes as the column, goes to the caller unchanged but counts as 1 on the
  // local screen.
  screenGotoXY(column == 0 ? 1 : column, row == 0 ? 1 : row);
}

void clearScreen(DoorContext& ctx) {
  const TerminalEmulation& e = ctx.emulation;
  if (e.clearScreenCode.empty()) return;
  sendRemote(e.leadIn.str() + e.clearScreenCode.str(), ctx);
  screenSetAttribute(screenAttribute() & 0x8F);
  screenClearWindow();
  // BBS terminals home the cursor on a clear, xterm-type terminals leave it where it was; the
  // description's clear field has no room for both, so the cursor is sent home after it.
  gotoXY(1, 1, ctx);
}

void clearLine(DoorContext& ctx) {
  const TerminalEmulation& e = ctx.emulation;
  if (e.clearLineCode.empty()) return;
  sendRemote(" \b", ctx);
  sendRemote(e.leadIn.str() + e.clearLineCode.str(), ctx);
  screenClearToEndOfLine();
}

namespace {

// Both end rows are cleared, and the end is tested after the work, so from == to clears one row.
// The step has to land exactly on the last row or the loop does not stop. The cursor returns to
// where it was.
void clearRows(int from, int to, int step, DoorContext& ctx) {
  int x = screenWhereX(), y = screenWhereY();
  for (int row = from;; row += step) {
    gotoXY(0, row, ctx);
    clearLine(ctx);
    if (row == to) break;
  }
  gotoXY(x, y, ctx);
}

}  // namespace

void clearToTop(DoorContext& ctx) {
  if (!ctx.emulation.clearUpFlag) return;
  clearRows(screenWhereY(), 1, -1, ctx);
}

void clearToBottom(DoorContext& ctx) {
  if (!ctx.emulation.clearDownFlag) return;
  int y = screenWhereY();
  // With the cursor below row 24 the end becomes its own row; counting up to 24 from there would
  // never finish.
  clearRows(y, std::max(y, 24), 1, ctx);
}

void deleteLine(DoorContext& ctx) {
  const TerminalEmulation& e = ctx.emulation;
  if (!e.deleteLineFlag) return;
  std::string out = e.scrollLeadIn.str();
  // The arguments are raw bytes, not digits: with the cursor in row 10 they are 1, 10, 1, 50 and
  // 80.
  out += static_cast<char>(1);
  out += static_cast<char>(screenWhereY());
  out += static_cast<char>(1);
  out += static_cast<char>(50);
  out += static_cast<char>(80);
  sendRemote(out, ctx);
  screenDeleteLine();
}

// The tables are indexed by PC colour and hold ANSI codes. Foreground 14 on background 1 yields
// "33;1" and ";44"; a foreground above 7 adds bold, a background above 7 adds blink. Background
// entries bring their own semicolon.
void setColour(int foreground, int background, DoorContext& ctx) {
  static constexpr const char* kForeground[8] = {"30", "34", "32", "36", "31", "35", "33", "37"};
  static constexpr const char* kBackground[8] = {";40", ";44", ";42", ";46", ";41", ";45", ";43", ";47"};
  const TerminalEmulation& e = ctx.emulation;
  if (e.colourTemplate.empty() || !ctx.colourEnabled) return;
  // The masks keep the table indexes in range for any argument.
  foreground &= 15;
  background &= 15;
  TemplateParts t = splitTemplate(e.colourTemplate.str());
  std::string out = e.leadIn.str() + t.before;
  if (t.hasFirst) {
    out += kForeground[foreground & 7];
    if (foreground > 7) out += ";1";
    out += t.between;
  }
  if (t.hasSecond) {
    out += kBackground[background & 7];
    if (background > 7) out += ";5";
    out += t.after;
  }
  // Going through writeText lets the renderer set the local attribute from the same bytes.
  writeText(out, ctx);
}

}  // namespace vt
