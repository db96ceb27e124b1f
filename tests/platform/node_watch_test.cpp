// The node's watch socket on a real Unix socket: who may attach, stale and foreign sockets, what a
// watcher sees and types, and watchers that stop reading or vanish.
#include "platform/node_watch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/door_context.h"
#include "door/link.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "support/test_env.h"
#include "support/vterm_screen.h"

namespace vt {
namespace {

using testing::TestEnv;

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

// A bare listening socket at the path, as another running door would hold it.
int listenAt(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a = addressOf(path);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(::listen(fd, 4), 0);
  return fd;
}

int connectTo(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a = addressOf(path);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string readAvailable(int fd) {
  std::string got;
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

struct Watch : ::testing::Test {
  void SetUp() override {
    resetLocalScreen();
    useScriptedLocalKeyboard();
    path = watchSocketPath(3);
  }
  void TearDown() override {
    stopNodeWatch();
    useScriptedLocalKeyboard();
  }
  TestEnv env;
  std::string path;
};

TEST_F(Watch, TheSocketIsTheUsersAloneAndGoesAtTheEnd) {
  ASSERT_EQ(startNodeWatch(3), "");
  struct stat st {};
  ASSERT_EQ(::lstat(env.path("Watch3.Sck").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  stopNodeWatch();
  EXPECT_FALSE(env.exists("Watch3.Sck"));
}

TEST_F(Watch, AStaleSocketIsReplacedAndARunningDoorsIsLeftAlone) {
  ::close(listenAt(path));  // a killed door's socket: the file stays, nobody listens
  EXPECT_EQ(startNodeWatch(3), "");
  EXPECT_TRUE(nodeWatchListening());
  stopNodeWatch();

  int other = listenAt(path);  // another door runs as node 3
  std::string why = startNodeWatch(3);
  EXPECT_NE(why.find("another Vt4471 is running as node 3"), std::string::npos) << why;
  EXPECT_FALSE(nodeWatchListening());
  int probe = connectTo(path);
  EXPECT_GE(probe, 0) << "the other door's socket must survive";
  ::close(probe);
  ::close(other);
  EXPECT_TRUE(env.exists("Watch3.Sck"));

  ::unlink(path.c_str());
  env.writeFile("Watch3.Sck", "not a socket");
  why = startNodeWatch(3);
  EXPECT_NE(why.find("not a socket"), std::string::npos) << why;
  EXPECT_EQ(env.readFile("Watch3.Sck"), "not a socket");
}

TEST_F(Watch, AWatcherSeesTheScreenAndTypesLocalKeys) {
  ASSERT_EQ(startNodeWatch(3), "");
  screenPutText(1, 1, "Selection? =>", 0x0F);
  screenPutText(1, 25, " John Smith  Time:60", 0x70);
  int w = connectTo(path);
  ASSERT_GE(w, 0);
  serveNodeWatch();
  EXPECT_EQ(watcherCount(), 1);
  testing::VtermScreen seen(25, 80);
  seen.feed(readAvailable(w));
  EXPECT_EQ(seen.row(1), "Selection? =>");
  EXPECT_EQ(seen.row(25), " John Smith  Time:60");

  // Only changes follow, and only when there are some.
  updateWatchers();
  EXPECT_EQ(readAvailable(w), "");
  screenPutText(1, 2, "Beam", 0x07);
  updateWatchers();
  std::string change = readAvailable(w);
  EXPECT_LT(change.size(), 40u);
  seen.feed(change);
  EXPECT_EQ(seen.row(2), "Beam");

  // Keys arrive as PC keys, escape sequences and garbage included, as they were sent.
  ASSERT_EQ(::send(w, "\0<\x1b[Ax", 6, 0), 6);
  ASSERT_TRUE(localKeyWaiting());
  std::string keys;
  while (localKeyWaiting()) keys.push_back(static_cast<char>(readLocalKey()));
  EXPECT_EQ(keys, std::string("\0<\x1b[Ax", 6));
  ::close(w);
}

// A watcher who connects while the door waits for a key is taken in by that wait; the key checks
// between two waits do not look for new watchers (the next wait does, at once).
TEST_F(Watch, AWatcherWhoKnocksDuringAKeyWaitIsTakenInByIt) {
  ASSERT_EQ(startNodeWatch(3), "");
  DoorContext ctx;
  ctx.isLocal = true;
  waitForInput(0, ctx);
  EXPECT_EQ(watcherCount(), 0);
  int w = connectTo(path);
  ASSERT_GE(w, 0);
  EXPECT_FALSE(localKeyWaiting());
  EXPECT_EQ(watcherCount(), 0);
  waitForInput(5000, ctx);  // returns at once: the socket is ready
  EXPECT_EQ(watcherCount(), 1);
  ::close(w);
}

TEST_F(Watch, WatchersThatStopReadingOrVanishNeverHoldTheGameUp) {
  ASSERT_EQ(startNodeWatch(3), "");
  int stalled = connectTo(path);
  int gone = connectTo(path);
  int flood = connectTo(path);
  serveNodeWatch();
  ASSERT_EQ(watcherCount(), 3);
  std::string junk(100000, '\xff');
  ASSERT_GT(::send(flood, junk.data(), junk.size(), MSG_DONTWAIT), 0);
  ::close(gone);

  // Far more output than any socket buffer holds; the stalled watcher reads nothing meanwhile.
  for (int frame = 0; frame < 2000; ++frame) {
    for (int row = 1; row <= 24; ++row)
      screenPutText(1, row, std::string(80, static_cast<char>('a' + (frame + row) % 26)), 0x07);
    updateWatchers();
    serveNodeWatch();
  }
  EXPECT_EQ(watcherCount(), 2) << "the watcher that hung up is dropped";
  discardLocalKeys();

  // Once it reads again it catches up with the screen as it is now.
  testing::VtermScreen seen(25, 80);
  for (int round = 0; round < 100 && seen.row(24) != screenText(1, 80, 24); ++round) {
    seen.feed(readAvailable(stalled));
    updateWatchers();
  }
  EXPECT_EQ(seen.row(1), screenText(1, 80, 1));
  EXPECT_EQ(seen.row(24), screenText(1, 80, 24));
  ::close(stalled);
  ::close(flood);
}

TEST_F(Watch, AnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  ASSERT_EQ(startNodeWatch(3), "");
  // Opened up, so that only the door's own check stands in the way.
  ASSERT_EQ(::chmod(env.dir().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  int connected[2], answered[2];
  ASSERT_EQ(::pipe(connected), 0);
  ASSERT_EQ(::pipe(answered), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setuid(65534) != 0) ::_exit(2);
    int w = connectTo(path);
    ::write(connected[1], w < 0 ? "n" : "y", 1);
    if (w < 0) ::_exit(3);
    char c;
    ::read(answered[0], &c, 1);
    char buf[256];
    ssize_t n = ::recv(w, buf, sizeof buf, 0);
    std::string got(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    ::_exit(got.find("Refused") != std::string::npos ? 0 : 4);
  }
  char c = 0;
  ASSERT_EQ(::read(connected[0], &c, 1), 1);
  EXPECT_EQ(c, 'y') << "the other user could not connect";
  serveNodeWatch();
  EXPECT_EQ(watcherCount(), 0);
  ASSERT_EQ(::write(answered[1], "x", 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
  for (int fd : {connected[0], connected[1], answered[0], answered[1]}) ::close(fd);
}

}  // namespace
}  // namespace vt
