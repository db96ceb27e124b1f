/*
 * Passes each caller operation to the LinkPort held in one process-wide LinkState, and answers for
 * it when there is none: no byte, nothing sent, carrier only in a local run. The waits at the end
 * send queued output and paint the local screen before they sleep, then tell the port whether the
 * sleep turned up input, which decides if its next check reads the descriptor again. Timed pauses
 * flush and paint first too, through a callback.
 */
#include "door/link.h"

#include <poll.h>
#include <sys/stat.h>

#include "door/link_state.h"
#include "platform/hangup_signals.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen_dump.h"
#include "platform/pause.h"
#include "platform/node_watch.h"
#include "platform/terminal_painter.h"
#include "platform/waiter.h"

namespace vt {

LinkState& linkState() {
  static LinkState s;
  return s;
}

namespace {
// Before every timed pause: the caller and the sysop see what came before it.
void flushBeforePause() {
  if (LinkPort* p = linkState().port.get()) {
    p->flush();
    p->expectInput();  // time passes: keys may come meanwhile
  }
  paintNow();
}
}  // namespace

void resetLinkState() {
  LinkState& s = linkState();
  // Closed while the object is still whole, so an overriding restore() runs; from the base
  // destructor the call would reach only the empty one.
  if (s.port) s.port->close();
  s = LinkState{};
  flushLinkBeforePauses();
}

void flushLinkBeforePauses() { setPauseFlush(&flushBeforePause); }

void setLinkRequest(const LinkRequest& request) { linkState().request = request; }
void setLinkRequest(const LaunchOptions& launch) {
  setLinkRequest(LinkRequest{launch.stdioLink, launch.commType, launch.socketHandle});
}
const LinkRequest& linkRequest() { return linkState().request; }

namespace {
LinkPort* port(DoorContext& ctx) { return ctx.isLocal ? nullptr : linkState().port.get(); }
}  // namespace

bool linkCarrier(DoorContext& ctx) {
  if (hangupSignalled()) return false;
  if (ctx.isLocal) return true;
  LinkPort* p = port(ctx);
  return p && p->carrier();
}

bool linkByteWaiting(DoorContext& ctx) {
  LinkPort* p = port(ctx);
  return p && p->byteWaiting();
}

void linkTrustLastRead(DoorContext& ctx) {
  if (LinkPort* p = port(ctx)) p->trustLastRead();
}

uint8_t linkTakeByte(DoorContext& ctx) {
  LinkPort* p = port(ctx);
  if (!p) return 0;
  int b = p->takeByte();
  // A zero byte from the caller and no byte at all both come out as 0; linkByteWaiting tells them
  // apart beforehand.
  return b < 0 ? 0 : static_cast<uint8_t>(b);
}

uint8_t linkReadKey(DoorContext& ctx) {
  if (localKeyWaiting()) return readLocalKey();
  return linkTakeByte(ctx);
}

void linkSend(std::string_view bytes, DoorContext& ctx) {
  if (LinkPort* p = port(ctx)) p->send(bytes);
}

void linkFlush(DoorContext& ctx) {
  if (LinkPort* p = port(ctx)) p->flush();
}

void discardInput(DoorContext& ctx) {
  if (LinkPort* p = port(ctx)) p->clearReceive();
  discardLocalKeys();
}

void linkClose(DoorContext& ctx) {
  LinkState& s = linkState();
  if (ctx.isLocal || !s.port) return;
  s.port->close();
  s.port.reset();
}

void applyHandshake(DoorContext& ctx) {
  if (LinkPort* p = port(ctx)) {
    p->setRts(ctx.config.rtsHandshake);
    p->setCtsHandshake(ctx.config.ctsHandshake);
  }
}

namespace {

void waitOn(bool localKeys, int timeoutMs, DoorContext& ctx) {
  installHangupSignals();
  setUpLocalScreenDump();
  serveLocalScreenDumpRequest();
  if (hangupSignalled()) return;
  LinkPort* p = port(ctx);
  if (p) p->flush();
  paintNow();  // the sysop sees what the caller sees before the wait
  pollfd fds[3 + kWatchPollFds];
  nfds_t n = 0;
  // Asked after the flush, which may itself find the caller gone. A lost link is left out, since a
  // descriptor at end of input polls as ready at once and would cut the sleep short. When present
  // it takes slot 0, which the test after the wait relies on.
  const bool onLink = p && !p->lost();
  if (onLink) fds[n++] = {p->waitFd(), POLLIN, 0};
  if (int kb = localKeyboardFd(); localKeys && kb >= 0) fds[n++] = {kb, POLLIN, 0};
  if (int wake = hangupWakeFd(); wake >= 0) fds[n++] = {wake, POLLIN, 0};
  const nfds_t watchAt = n;
  n += static_cast<nfds_t>(nodeWatchPollFds(fds + n, kWatchPollFds));
  int kbLimit = localKeyboardTimeoutMs();
  // The shorter limit wins, and a negative one means none: a keyboard limit of 50 replaces -1 or
  // 200 but leaves 30 alone.
  if (localKeys && kbLimit >= 0 && (timeoutMs < 0 || kbLimit < timeoutMs)) timeoutMs = kbLimit;
  const int ready = waiter().waitReady(fds, n, timeoutMs);
  // What the wait saw is trusted right after it: a link with nothing on it is not read again before
  // the next wait, and a watch socket nobody knocked on is not asked.
  if (p) {
    if (onLink && ready >= 0 && fds[0].revents == 0) p->waitFoundNothing();
    else p->expectInput();
  }
  serveNodeWatchAfterWait(fds + watchAt, static_cast<int>(n - watchAt));
  serveLocalScreenDumpRequest();
}

}  // namespace

void waitForInput(int timeoutMs, DoorContext& ctx) { waitOn(true, timeoutMs, ctx); }

void waitForCaller(int timeoutMs, DoorContext& ctx) { waitOn(false, timeoutMs, ctx); }

}  // namespace vt
