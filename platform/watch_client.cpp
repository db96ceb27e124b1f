// The watcher's side: `Vt4471 /WATCH n` shows node n's local screen on this terminal and types the
// sysop's keys there as local keys. The terminal's escape sequences are decoded here, so the door
// receives PC keys (F2 arrives as 0 and "<").
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console_terminal.h"
#include "platform/env.h"
#include "platform/key_decoder.h"
#include "platform/node_watch.h"

namespace vt {

namespace {

constexpr uint8_t kDetachKey = 0x1D;  // Ctrl-], as telnet

// Loops because send() may take only part of the data: if 4 of 10 bytes go out, the next call
// starts at offset 4. MSG_NOSIGNAL turns a vanished peer into a false return instead of a SIGPIPE,
// which would by default end the program.
bool sendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns a connected socket that the caller must close, or -1 with a message for the user in
// *why.
int connectTo(int node, std::string* why) {
  std::string path = watchSocketPath(node);
  std::string name = watchSocketName(node);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The terminating zero must fit as well, hence >=: where sun_path has 108 bytes, a path of 107
  // passes and one of 108 is refused.
  if (path.size() >= sizeof addr.sun_path) {
    *why = "The game directory's path is too long to reach " + name + ".";
    return -1;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *why = std::string("No socket: ") + std::strerror(errno);
    return -1;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  // Saved before close(), which may overwrite errno.
  int err = errno;
  ::close(fd);
  std::string n = std::to_string(node);
  if (err == ENOENT)
    *why = "Node " + n + " is not running here (no " + name + " in this game directory).";
  else if (err == ECONNREFUSED)
    *why = "Node " + n + " is not running (" + name + " was left by a door that ended; its next start replaces it).";
  else if (err == EACCES || err == EPERM)
    *why = "Not allowed to watch node " + n + ": only the user the door runs as may.";
  else
    *why = "Cannot reach node " + n + ": " + std::strerror(err);
  return -1;
}

}  // namespace

// Returns 1 when the node cannot be reached or there is no usable terminal, and 0 once the loop
// has run, however it ended.
int runWatcher(int node) {
  std::string why;
  int sock = connectTo(node, &why);
  if (sock < 0) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  if (!consoleOpen() || !consoleEnterRaw()) {
    std::fprintf(stderr, "Watching a node needs a terminal on standard input and output.\n");
    ::close(sock);
    return 1;
  }
  consoleUseAlternateScreen();
  consoleSetAutoWrap(false);
  const int tty = consoleFd();
  KeyDecoder decoder;
  std::string ending = "Detached from node " + std::to_string(node) + "; the caller plays on.";
  for (;;) {
    pollfd fds[2] = {{sock, POLLIN, 0}, {tty, POLLIN, 0}};
    // fds is rebuilt on each pass, so after an interrupted poll() both revents are still 0 and
    // nothing is read. The time-out comes from the decoder, so that settle() below gets its turn
    // even when no further byte arrives.
    int r = ::poll(fds, 2, decoder.msUntilSettled(env().monotonicMs()));
    if (r < 0 && errno != EINTR) break;
    if (fds[0].revents) {
      char buf[8192];
      ssize_t n = ::recv(sock, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ending = "The visit on node " + std::to_string(node) + " has ended.";
        break;
      }
      if (!consoleWrite(std::string_view(buf, static_cast<std::size_t>(n)))) break;
    }
    bool detach = false;
    if (fds[1].revents) {
      char buf[256];
      ssize_t n = ::read(tty, buf, sizeof buf);
      // End of input or a real read error ends the watch. After EINTR or EAGAIN n is -1, so the
      // loop below feeds nothing.
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
      int64_t now = env().monotonicMs();
      for (ssize_t i = 0; i < n; ++i) {
        // Keys typed before the detach key in the same read are still decoded and sent below;
        // bytes after it are dropped.
        if (static_cast<uint8_t>(buf[i]) == kDetachKey) {
          detach = true;
          break;
        }
        decoder.feed(static_cast<uint8_t>(buf[i]), now);
      }
    }
    decoder.settle(env().monotonicMs());
    std::string keys;
    while (decoder.hasKey()) keys.push_back(static_cast<char>(decoder.take()));
    if (!keys.empty() && !sendAll(sock, keys)) {
      ending = "The visit on node " + std::to_string(node) + " has ended.";
      break;
    }
    if (detach) break;
  }
  ::close(sock);
  consoleAddExitNote(ending);
  consoleRestore();
  return 0;
}

}  // namespace vt
