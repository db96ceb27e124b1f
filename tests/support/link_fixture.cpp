/*
 * Plays the caller inside the test process: one end of a socketpair becomes the link port and the
 * other stays with the test. The constructor resets the global link, input and hangup state before
 * it opens the link, and the destructor resets the link before it closes the descriptors.
 */
#include "support/link_fixture.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "door/input.h"
#include "door/input_state.h"
#include "door/link.h"
#include "door/link_state.h"
#include "door/socket_link.h"
#include "door/stdio_link.h"
#include "platform/hangup_signals.h"
#include "platform/local_keyboard.h"

namespace vt::testing {

LinkFixture::LinkFixture(Kind kind) {
  resetLinkState();
  resetInputState();
  resetHangupSignals();
  useScriptedLocalKeyboard();
  ctx.config.timeLimit = 60;
  ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));
  ctx.colourEnabled = true;
  ctx.hotKeys = true;
  // A local run stops here, with both descriptors still -1 and no port opened.
  if (kind == Kind::Local) return;
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) throw std::runtime_error("socketpair");
  callerFd_ = sv[0];
  if (kind == Kind::Telnet) {
    std::string error;
    linkState().port = openSocketLink(sv[1], &error);
  } else {
    linkState().port = openStdioLink(sv[1], sv[1]);
  }
  doorFd_ = sv[1];
  ctx.isLocal = false;
  ctx.comPort = 1;
  ctx.lineSpeed = 38400;
}

LinkFixture::~LinkFixture() {
  resetLinkState();
  if (doorFd_ >= 0) ::close(doorFd_);
  if (callerFd_ >= 0) ::close(callerFd_);
  resetHangupSignals();
  useScriptedLocalKeyboard();
}

void LinkFixture::callerWrites(std::string_view bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a closed peer return an error, where SIGPIPE would end the
    // test program.
    ssize_t n = ::send(callerFd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string LinkFixture::callerReads() {
  linkFlush(ctx);
  std::string got;
  char buf[4096];
  for (;;) {
    // Without MSG_DONTWAIT the loop would block once the socket was drained; with it, an empty
    // socket gives -1 and ends the loop.
    ssize_t n = ::recv(callerFd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

void LinkFixture::callerHangsUp() {
  if (callerFd_ >= 0) ::close(callerFd_);
  callerFd_ = -1;
}

void LinkFixture::callerTypes(const std::string& keys, int64_t firstMs, int64_t gapMs) {
  waiter.typeWith(keys, [this](char c) { callerWrites(std::string_view(&c, 1)); }, firstMs, gapMs);
}

}  // namespace vt::testing
