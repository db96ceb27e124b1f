#include <cctype>
#include <string>
#include <utility>

#include "door/link.h"
#include "door/output.h"
#include "door/output_sink.h"
#include "platform/env.h"
#include "platform/terminal_painter.h"
#include "platform/pause.h"

namespace vt {

namespace {
// A test's byte source has no descriptor to wait on: it is looked at this often.
constexpr int kSourcePollMs = 20;
// The test gives up after the clock's seconds field has changed this often.
constexpr int kSecondChanges = 5;
RemoteSource g_source;

bool byteWaiting(DoorContext& ctx) { return g_source.byteWaiting ? g_source.byteWaiting() : linkByteWaiting(ctx); }
uint8_t readByte(DoorContext& ctx) { return g_source.readByte ? g_source.readByte() : linkTakeByte(ctx); }

// Sleeps until the reply may have come or the seconds field of the clock changes: on the link that
// is one poll() per second at most, not a wake-up every few milliseconds.
void waitForReply(DoorContext& ctx) {
  if (ctx.isLocal || g_source.byteWaiting) {
    pauseMs(kSourcePollMs);
    return;
  }
  waitForCaller((100 - env().now().hundredths) * 10, ctx);
}

}  // namespace

void setRemoteSource(RemoteSource source) { g_source = std::move(source); }

bool detectAnsi(DoorContext& ctx) {
  static const std::string kAwaited = "\x1b[";
  sendRemote("\x1b[6n", ctx);
  paintNow();
  std::string window;
  bool seen = false;
  int lastSecond = env().now().second;
  int changes = 0;
  while (!seen && changes < kSecondChanges) {
    while (!ctx.isLocal && !seen && byteWaiting(ctx)) {
      if (window.size() == kAwaited.size()) window.erase(0, 1);
      window += static_cast<char>(std::toupper(readByte(ctx)));
      seen = window == kAwaited;
    }
    if (seen) break;
    // A caller who hangs up meanwhile ends the wait.
    if (!ctx.isLocal && !g_source.byteWaiting && !linkCarrier(ctx)) break;
    waitForReply(ctx);
    int second = env().now().second;
    if (second != lastSecond) {
      lastSecond = second;
      ++changes;
    }
  }
  pauseMs(500);
  if (!ctx.isLocal) discardInput(ctx);
  return seen;
}

}  // namespace vt
