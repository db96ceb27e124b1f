/*
 * Moves bytes between the descriptors and two buffers. Input goes from pump through the telnet
 * decoder and then the UTF-8 decoder, where these are in use, into in_, with inHead_ marking the
 * next byte to hand out; output passes the same layers in reverse order into out_ until flush
 * writes it. End of input or a hard error sets lost_, which stops further traffic, though bytes
 * already in in_ can still be taken.
 */
#include "door/link_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/hangup_signals.h"

namespace vt {

namespace {

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t steadyUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isSocketFd(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

LinkPort::LinkPort(const Options& options) : opts_(options) {
  isSocket_ = isSocketFd(opts_.inFd);
  outIsSocket_ = isSocketFd(opts_.outFd);
  isTty_ = ::isatty(opts_.inFd) == 1;
  installHangupSignals();
}

LinkPort::~LinkPort() { close(); }

// Sockets are read and written with MSG_DONTWAIT so the descriptor the BBS shares with the door keeps its
// own flags; other descriptors are put in non-blocking mode by their owners.
ssize_t LinkPort::readRaw(char* buf, std::size_t n) {
  if (isSocket_) return ::recv(opts_.inFd, buf, n, MSG_DONTWAIT);
  return ::read(opts_.inFd, buf, n);
}

ssize_t LinkPort::writeRaw(const char* buf, std::size_t n) {
  // MSG_NOSIGNAL turns a write to a closed peer into EPIPE, which flush handles, instead of a
  // SIGPIPE that would by default end the process.
  if (outIsSocket_) return ::send(opts_.outFd, buf, n, MSG_DONTWAIT | MSG_NOSIGNAL);
  return ::write(opts_.outFd, buf, n);
}

bool LinkPort::pump(bool toTheEnd) {
  if (lost_ || closed_) return false;
  if (trusting_ && drained_ && steadyUs() - drainedAtUs_ < kDrainedTrustUs) return false;
  trusting_ = false;
  // Storage is reset only once all of it was taken, so held counts from inHead_: 300 stored with
  // 100 taken gives 200 held and a request for 824.
  if (inHead_ > 0 && inHead_ == in_.size()) {
    in_.clear();
    inHead_ = 0;
  }
  drained_ = false;
  char buf[kReceiveCapacity];
  for (;;) {
    std::size_t held = in_.size() - inHead_;
    if (held >= kReceiveCapacity) return true;  // the rest waits in the kernel
    const std::size_t asked = kReceiveCapacity - held;
    ssize_t n = readRaw(buf, asked);
    if (n > 0) {
      std::string_view chunk(buf, static_cast<std::size_t>(n));
      std::string data;
      if (opts_.telnet) {
        telnet_.decode(chunk, data);
        chunk = data;
      }
      if (utf8_)
        utf8In_.decode(chunk, in_);
      else
        in_.append(chunk);
      if (!toTheEnd && static_cast<std::size_t>(n) < asked) break;  // the kernel had no more
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    lost_ = true;  // end of input, EIO after a hang-up, or a broken descriptor
    return true;
  }
  drained_ = true;
  drainedAtUs_ = steadyUs();
  return true;
}

void LinkPort::waitFoundNothing() {
  trusting_ = drained_ = true;
  drainedAtUs_ = steadyUs();
}

bool LinkPort::carrier() {
  if (lost_ || closed_) return false;
  if (hangupSignalled()) {
    lost_ = true;
    return false;
  }
  pump(true);
  if (!lost_ && !lineCarrier()) lost_ = true;
  return !lost_;
}

bool LinkPort::byteWaiting() {
  flush();
  if (inHead_ < in_.size()) return true;
  pump(false);
  return inHead_ < in_.size();
}

int LinkPort::takeByte() {
  if (!byteWaiting()) return -1;
  // Through unsigned char, so byte 255 comes out as 255 and not as the -1 that means none.
  return static_cast<unsigned char>(in_[inHead_++]);
}

void LinkPort::setUtf8(bool on) {
  utf8_ = on;
  utf8Out_.reset();
  utf8In_.reset();
}

void LinkPort::send(std::string_view bytes) {
  if (lost_ || closed_) return;
  std::string encoded;
  if (utf8_) {
    utf8Out_.encode(bytes, encoded);
    bytes = encoded;
  }
  if (opts_.telnet)
    out_ += telnetEscape(bytes);
  else
    out_.append(bytes);
  if (out_.size() >= kSendBlock) flush();
}

bool LinkPort::flush(int stallLimitMs) {
  if (lost_ || closed_) {
    out_.clear();
    return false;
  }
  std::size_t done = 0;
  // Restarted by each successful write, so the limit measures silence, not total time: a slow
  // caller may take longer than stallLimitMs overall.
  int64_t lastProgress = steadyMs();
  while (done < out_.size()) {
    ssize_t n = writeRaw(out_.data() + done, out_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastProgress = steadyMs();
      continue;
    }
    if (n < 0 && errno == EINTR && !hangupSignalled()) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !hangupSignalled() &&
        steadyMs() - lastProgress < stallLimitMs) {
      // The line is full (flow control or a slow caller): wait until it drains.
      pollfd fds[2] = {{opts_.outFd, POLLOUT, 0}, {hangupWakeFd(), POLLIN, 0}};
      ::poll(fds, fds[1].fd >= 0 ? 2 : 1, 1000);
      if (fds[0].revents & (POLLERR | POLLHUP)) {
        lost_ = true;
        break;
      }
      continue;
    }
    lost_ = true;  // EPIPE, EIO, a hang-up signal or a stalled caller
    break;
  }
  // Unsent bytes are dropped on failure as well, so a lost link holds no backlog.
  out_.clear();
  return !lost_;
}

void LinkPort::clearReceive() {
  in_.clear();
  inHead_ = 0;
  trusting_ = drained_ = false;
  if (lost_ || closed_) return;
  if (isTty_) ::tcflush(opts_.inFd, TCIFLUSH);
  // Whatever is still in the kernel's buffer is type-ahead too.
  char buf[1024];
  // Bounded to 64 reads of at most 1024 bytes, 65536 in all, so a caller who keeps sending cannot
  // hold the loop.
  for (int i = 0; i < 64; ++i) {
    ssize_t n = readRaw(buf, sizeof buf);
    if (n > 0) {
      // The decoder still sees the discarded bytes, so a telnet command split across reads does
      // not leave it out of step.
      if (opts_.telnet) {
        std::string ignored;
        telnet_.decode(std::string_view(buf, static_cast<std::size_t>(n)), ignored);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) lost_ = true;
    break;
  }
}

void LinkPort::close() {
  if (closed_) return;
  // Comes before closed_ is set, because flush drops the queue and gives up on a closed link.
  if (!lost_ && !out_.empty()) flush(kCloseFlushMs);
  closed_ = true;
  restore();
  if (opts_.ownsFds) {
    ::close(opts_.inFd);
    // One descriptor may serve both directions; it must be closed once.
    if (opts_.outFd != opts_.inFd) ::close(opts_.outFd);
  }
}

namespace {
// Starts out lost with both descriptors at -1 and ownsFds false, so it reports no carrier at once
// and close() touches no descriptor.
class LostLink : public LinkPort {
 public:
  LostLink() : LinkPort(Options{}) { markLost(); }
};
}  // namespace

std::unique_ptr<LinkPort> makeLostLink() { return std::make_unique<LostLink>(); }

}  // namespace vt
