// The door's side of watching a node. Every descriptor is non-blocking and every send is MSG_DONTWAIT:
// a watcher can delay nothing but its own picture.
#include "platform/node_watch.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/env.h"
#include "platform/game_log.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace vt {

namespace {

// As the local painter: changes are sent at every wait, and during long output after this much time.
constexpr int64_t kWatchPaintAfterMs = 50;

struct Watcher {
  int fd = -1;
  ScreenPainter painter;
  std::string out;  // bytes of the current frame not yet taken by the watcher
  uint64_t paintedGeneration = 0;
  int64_t paintedAtMs = 0;
};

struct WatchState {
  int listenFd = -1;
  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  std::vector<std::unique_ptr<Watcher>> watchers;
  bool exitHook = false;
};

WatchState g_watch;

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool fillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Sends what the watcher has not taken yet. False when it is gone.
bool flushWatcher(Watcher& w) {
  while (!w.out.empty()) {
    ssize_t n = ::send(w.fd, w.out.data(), w.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      w.out.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

// A watcher still working through its last frame gets nothing new: the next frame carries every change
// since, so a slow reader costs one frame of memory and never a wait.
bool paintWatcher(Watcher& w) {
  if (!flushWatcher(w)) return false;
  if (!w.out.empty()) return true;
  const LocalScreen& screen = localScreen();
  if (screen.generation == w.paintedGeneration && w.paintedAtMs != 0) return true;
  w.painter.update(screen, w.out);
  w.paintedGeneration = screen.generation;
  w.paintedAtMs = env().monotonicMs();
  return flushWatcher(w);
}

void dropWatcher(std::size_t i) {
  closeFd(g_watch.watchers[i]->fd);
  g_watch.watchers.erase(g_watch.watchers.begin() + static_cast<std::ptrdiff_t>(i));
}

void refuse(int fd, const char* line) {
  (void)::send(fd, line, std::strlen(line), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::close(fd);
}

void acceptWatchers() {
  if (g_watch.listenFd < 0) return;
  for (;;) {
    int fd = ::accept4(g_watch.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // EAGAIN: nobody else is knocking
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
      logFailure("a watcher of user " + std::to_string(cred.uid) + " was refused: only the door's own user may watch");
      refuse(fd, "Refused: only the user the door runs as may watch this node.\r\n");
      continue;
    }
    if (static_cast<int>(g_watch.watchers.size()) >= kMaxWatchers) {
      refuse(fd, "Refused: this node already has as many watchers as it serves.\r\n");
      continue;
    }
    auto w = std::make_unique<Watcher>();
    w->fd = fd;
    g_watch.watchers.push_back(std::move(w));
  }
}

// Keys from the watchers; a watcher that hung up or failed is dropped.
void readWatchers() {
  for (std::size_t i = 0; i < g_watch.watchers.size();) {
    Watcher& w = *g_watch.watchers[i];
    bool gone = false;
    for (;;) {
      char buf[256];
      ssize_t n = ::recv(w.fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        pushLocalKeys(std::string_view(buf, static_cast<std::size_t>(n)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      gone = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    if (gone)
      dropWatcher(i);
    else
      ++i;
  }
}

void paintAll(bool onlyDue) {
  int64_t now = onlyDue ? env().monotonicMs() : 0;
  for (std::size_t i = 0; i < g_watch.watchers.size();) {
    Watcher& w = *g_watch.watchers[i];
    bool due = !onlyDue || w.paintedAtMs == 0 || !w.out.empty() ||
               (localScreen().generation != w.paintedGeneration && now - w.paintedAtMs >= kWatchPaintAfterMs);
    if (due && !paintWatcher(w))
      dropWatcher(i);
    else
      ++i;
  }
}

void stopAtExit() { stopNodeWatch(); }

}  // namespace

std::string watchSocketName(int node) { return "Watch" + std::to_string(node) + ".Sck"; }

std::string watchSocketPath(int node) {
  std::string dir = env().gameDir();
  if (dir.empty() || dir == ".") return watchSocketName(node);
  return dir + "/" + watchSocketName(node);
}

std::string startNodeWatch(int node) {
  stopNodeWatch();
  const std::string path = watchSocketPath(node);
  const std::string name = watchSocketName(node);
  auto fail = [&](const std::string& why) {
    std::string line = "Node " + std::to_string(node) + " cannot be watched: " + why;
    logFailure(line);
    return line;
  };
  sockaddr_un addr;
  if (!fillAddress(path, &addr)) return fail("the game directory's path is too long for " + name);

  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return fail(name + " is in the way and is not a socket");
    // A door that still listens there answers; a killed door's socket refuses and is replaced.
    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int r = probe < 0 ? -1 : ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int err = errno;
    closeFd(probe);
    if (r == 0 || err == EAGAIN || err == EINPROGRESS)
      return fail("another Vt4471 is running as node " + std::to_string(node));
    if (err != ECONNREFUSED) return fail(name + ": " + std::strerror(err));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail("the stale " + name + " cannot be removed");
  }

  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(std::strerror(errno));
  // Created 0600 from the start: no moment in which another user could connect.
  mode_t old = ::umask(0177);
  int r = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  int err = errno;
  ::umask(old);
  if (r != 0) {
    ::close(fd);
    if (err == EADDRINUSE) return fail("another Vt4471 is running as node " + std::to_string(node));
    return fail(name + ": " + std::strerror(err));
  }
  if (::listen(fd, 4) != 0 || ::lstat(path.c_str(), &st) != 0) {
    err = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return fail(name + ": " + std::strerror(err));
  }
  g_watch.listenFd = fd;
  g_watch.path = path;
  g_watch.dev = st.st_dev;
  g_watch.ino = st.st_ino;
  if (!g_watch.exitHook) {
    g_watch.exitHook = true;
    std::atexit(stopAtExit);
  }
  return {};
}

void stopNodeWatch() {
  while (!g_watch.watchers.empty()) {
    Watcher& w = *g_watch.watchers.back();
    flushWatcher(w);
    dropWatcher(g_watch.watchers.size() - 1);
  }
  if (g_watch.listenFd >= 0) {
    // Another door may have replaced a socket it thought stale: remove only our own.
    struct stat st;
    if (::lstat(g_watch.path.c_str(), &st) == 0 && st.st_dev == g_watch.dev && st.st_ino == g_watch.ino)
      ::unlink(g_watch.path.c_str());
    closeFd(g_watch.listenFd);
  }
  g_watch.path.clear();
}

bool nodeWatchListening() { return g_watch.listenFd >= 0; }
int watcherCount() { return static_cast<int>(g_watch.watchers.size()); }

int nodeWatchPollFds(pollfd* fds, int room) {
  int n = 0;
  if (g_watch.listenFd >= 0 && n < room) fds[n++] = {g_watch.listenFd, POLLIN, 0};
  for (const auto& w : g_watch.watchers) {
    if (n >= room) break;
    fds[n++] = {w->fd, static_cast<short>(POLLIN | (w->out.empty() ? 0 : POLLOUT)), 0};
  }
  return n;
}

void serveNodeWatch() {
  if (g_watch.listenFd < 0) return;
  acceptWatchers();
  serveNodeWatchers();
}

void serveNodeWatchAfterWait(const pollfd* fds, int count) {
  if (g_watch.listenFd < 0) return;
  if (count > 0 && fds[0].fd == g_watch.listenFd && fds[0].revents != 0) acceptWatchers();
  serveNodeWatchers();
}

void serveNodeWatchers() {
  if (g_watch.listenFd < 0) return;
  readWatchers();
  paintAll(true);
}

void updateWatchers() {
  if (!g_watch.watchers.empty()) paintAll(false);
}

void updateWatchersIfDue() {
  if (!g_watch.watchers.empty()) paintAll(true);
}

}  // namespace vt
