// The caller's link over real descriptors: a pseudo-terminal stands in for the serial line, a
// socketpair for the BBS's telnet socket, pipes for standard input and output.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "door/link.h"
#include "door/link_setup.h"
#include "door/link_state.h"
#include "door/serial_port.h"
#include "door/socket_link.h"
#include "door/stdio_link.h"
#include "door/input.h"
#include "door/output.h"
#include "platform/hangup_signals.h"
#include "platform/pause.h"
#include "support/link_fixture.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::LinkFixture;
using testing::TestEnv;

std::string drain(int fd) {
  std::string got;
  char buf[1024];
  for (int idle = 0; idle < 20;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) {
      ++idle;
      if (!got.empty()) break;
      continue;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

struct PtyLine {
  int master = -1, slave = -1;
  std::string slavePath;
  PtyLine() {
    char name[128];
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    slavePath = name;
  }
  ~PtyLine() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
};

class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLinkState();
    resetHangupSignals();
  }
  void TearDown() override { resetLinkState(); }
  TestEnv env;
  DoorContext ctx{.comPort = 5, .isLocal = false};
};

TEST_F(SerialPort, PseudoTerminalLineCarriesRawBytesBothWaysAndIsGivenBackAsFound) {
  PtyLine line;
  termios before{};
  ASSERT_EQ(::tcgetattr(line.slave, &before), 0);
  env.writeFile("Comport.dta", "COM5 BASE=3E8 IRQ5 DEV=" + line.slavePath + "\r\n");

  ASSERT_EQ(openPort(5), kPortOpened);
  EXPECT_EQ(portDevice(5), line.slavePath);
  EXPECT_EQ(openPort(5), kPortAlreadyOpen);

  linkSend("\x1b[0;1;37mHi\r\n\xff\n", ctx);  // no output processing, no telnet doubling
  linkFlush(ctx);
  EXPECT_EQ(drain(line.master), "\x1b[0;1;37mHi\r\n\xff\n");

  ASSERT_EQ(::write(line.master, "y\x03\r", 3), 3);  // Ctrl-C is a key like any other
  std::string got;
  for (int i = 0; i < 100 && got.size() < 3; ++i) {
    waitForInput(100, ctx);
    while (linkByteWaiting(ctx)) got.push_back(static_cast<char>(linkReadKey(ctx)));
  }
  EXPECT_EQ(got, "y\x03\r");
  EXPECT_TRUE(linkCarrier(ctx));

  linkClose(ctx);
  termios after{};
  ASSERT_EQ(::tcgetattr(line.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag & ~HUPCL, before.c_cflag & ~HUPCL);
}

TEST_F(SerialPort, HangUpOfTheLineIsALostCarrier) {
  PtyLine line;
  env.writeFile("Comport.dta", "junk\r\nCOM6 DEV=" + line.slavePath + "\r\n");
  ASSERT_EQ(openPort(6), kPortOpened);
  EXPECT_TRUE(linkCarrier(ctx));
  ::close(line.master);
  line.master = -1;
  EXPECT_FALSE(linkCarrier(ctx));
  EXPECT_FALSE(linkCarrier(ctx));  // stays lost
  linkSend("nobody there", ctx);
  linkFlush(ctx);
}

TEST_F(SerialPort, PortsThatCannotBeOpenedGiveTheirResultCodes) {
  EXPECT_EQ(openPort(0), kPortNumberBad);
  EXPECT_EQ(openPort(9), kPortNumberBad);
  EXPECT_EQ(openPort(5), kPortNumberBad);  // no Comport.dta
  env.writeFile("Comport.dta", "\x01\x02 line noise\r\n\r\nCOM7 BASE=3E8 IRQ5 DEV=" + env.path("plain.txt") +
                                   "\r\nCOM8 DEV=/dev/no-such-port\r\n");
  EXPECT_EQ(openPort(5), kPortNumberBad);     // junk line
  EXPECT_EQ(openPort(6), kPortNumberBad);     // empty line
  env.writeFile("plain.txt", "not a terminal");
  EXPECT_EQ(openPort(7), kPortNotAnswering);  // a file, not a terminal
  EXPECT_EQ(openPort(8), kPortNotAnswering);
  EXPECT_EQ(portDevice(1), "/dev/ttyS0");
  EXPECT_EQ(portDevice(4), "/dev/ttyS3");
  EXPECT_FALSE(linkState().port);
  EXPECT_FALSE(openLinkForPort(7, ctx));  // the visit goes on locally
}

TEST(TelnetLink, IacSequencesSplitAcrossReadsNeverReachTheGame) {
  LinkFixture f(LinkFixture::Kind::Telnet);
  std::string wire = std::string("\xff\xfb\x01" "a\r", 5) + std::string("\0", 1) + "\xff\xfa\x18" +
                     std::string("\0", 1) + "xterm\xff\xf0" "b\xff\xff" "c\r\n";
  std::string got;
  for (char c : wire) {  // one byte per read
    f.callerWrites(std::string_view(&c, 1));
    pollfd p{linkState().port->waitFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    while (linkByteWaiting(f.ctx)) got.push_back(static_cast<char>(linkTakeByte(f.ctx)));
  }
  EXPECT_EQ(got, "a\rb\xff" "c\r");
  linkSend("\xdb\xff", f.ctx);
  EXPECT_EQ(f.callerReads(), "\xdb\xff\xff");
}

TEST(TelnetLink, CallerWhoClosesIsGone) {
  LinkFixture f(LinkFixture::Kind::Telnet);
  f.callerWrites("x");
  f.callerHangsUp();
  EXPECT_FALSE(linkCarrier(f.ctx));
}

TEST(TelnetLink, Door32DescriptorThatIsNoSocketEndsTheVisitAtOnce) {
  TestEnv env;
  for (int bad : {-1, 999}) {
    resetLinkState();
    std::string error;
    EXPECT_EQ(openSocketLink(bad, &error), nullptr);
    EXPECT_NE(error.find("not an open descriptor"), std::string::npos) << error;
  }
  int file = ::open(env.dir().c_str(), O_RDONLY | O_DIRECTORY);
  std::string error;
  EXPECT_EQ(openSocketLink(file, &error), nullptr);
  EXPECT_NE(error.find("not a socket"), std::string::npos) << error;

  resetLinkState();
  setLinkRequest(LinkRequest{false, 2, file});
  DoorContext ctx{.comPort = 1, .isLocal = false};
  EXPECT_TRUE(openLinkForPort(1, ctx));
  EXPECT_FALSE(linkCarrier(ctx));
  EXPECT_NE(linkState().lastError.find("not a socket"), std::string::npos);
  resetLinkState();
  ::close(file);
}

// What the caller has received at each pause, read off the wire without flushing anything.
class PauseWitness : public ForwardingEnv {
 public:
  PauseWitness(TestEnv* env, int callerFd) : ForwardingEnv(env), fd_(callerFd) { setEnv(this); }
  ~PauseWitness() override { setEnv(static_cast<TestEnv*>(target())); }
  void sleepMs(int ms) override {
    char buf[4096];
    ssize_t n;
    std::string got;
    while ((n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0) got.append(buf, static_cast<std::size_t>(n));
    atPauses.push_back(got);
    target()->sleepMs(ms);
  }
  std::vector<std::string> atPauses;

 private:
  int fd_;
};

// Text written before a timed pause (a greeting, a refusal before the line drops, the time-limit
// bells) is on the caller's screen during the pause, not after it.
TEST(LinkFlush, TextBeforeAPauseReachesTheCallerFirst) {
  LinkFixture f;
  PauseWitness w(&f.env, f.callerFd());
  writeLine("Welcome to Vantra 4471..", f.ctx);
  pauseMs(500);
  f.ctx.config.timeLimit = 0;
  checkTime(f.ctx);
  // The bells ring locally with pauses of their own; by the last pause the caller has them too.
  ASSERT_GE(w.atPauses.size(), 2u);
  EXPECT_EQ(w.atPauses[0], "Welcome to Vantra 4471..\r\n");
  std::string later;
  for (std::size_t i = 1; i < w.atPauses.size(); ++i) later += w.atPauses[i];
  EXPECT_EQ(later, "\a\a\r\n");
}

TEST(StdioLink, PipesCarryTheVisitAndEndOfInputIsAHangUp) {
  TestEnv env;
  resetLinkState();
  int toDoor[2], fromDoor[2];
  ASSERT_EQ(::pipe(toDoor), 0);
  ASSERT_EQ(::pipe(fromDoor), 0);
  int flagsBefore = ::fcntl(toDoor[0], F_GETFL);
  linkState().port = openStdioLink(toDoor[0], fromDoor[1]);
  DoorContext ctx{.comPort = 1, .isLocal = false};

  linkSend(std::string(5000, 'x'), ctx);  // more than one block: order kept
  linkSend("end", ctx);
  linkFlush(ctx);
  std::string out = drain(fromDoor[0]);
  EXPECT_EQ(out.size(), 5003u);
  EXPECT_EQ(out.substr(5000), "end");

  ASSERT_EQ(::write(toDoor[1], "\xff\r\0", 3), 3);  // no telnet on standard input
  std::string got;
  for (int i = 0; i < 50 && got.size() < 3; ++i) {
    waitForInput(100, ctx);
    while (linkByteWaiting(ctx)) got.push_back(static_cast<char>(linkTakeByte(ctx)));
  }
  EXPECT_EQ(got, std::string("\xff\r\0", 3));
  ::close(toDoor[1]);
  EXPECT_FALSE(linkCarrier(ctx));
  linkClose(ctx);
  EXPECT_EQ(::fcntl(toDoor[0], F_GETFL), flagsBefore);  // blocking again for whoever runs next
  ::close(toDoor[0]);
  ::close(fromDoor[0]);
  ::close(fromDoor[1]);
}

TEST(StdioLink, ReaderThatGoesAwayIsAHangUpNotACrash) {
  TestEnv env;
  resetLinkState();
  int toDoor[2], fromDoor[2];
  ASSERT_EQ(::pipe(toDoor), 0);
  ASSERT_EQ(::pipe(fromDoor), 0);
  linkState().port = openStdioLink(toDoor[0], fromDoor[1]);
  DoorContext ctx{.comPort = 1, .isLocal = false};
  ::close(fromDoor[0]);
  linkSend("hello", ctx);
  linkFlush(ctx);  // EPIPE, not SIGPIPE
  EXPECT_FALSE(linkCarrier(ctx));
  resetLinkState();
  ::close(toDoor[0]);
  ::close(toDoor[1]);
  ::close(fromDoor[1]);
}

TEST(HangUpSignals, SighupAndSigtermMeanTheCarrierIsGone) {
  for (int sig : {SIGHUP, SIGTERM}) {
    LinkFixture f;
    EXPECT_TRUE(linkCarrier(f.ctx));
    ::raise(sig);
    EXPECT_FALSE(linkCarrier(f.ctx));
    DoorContext local;
    EXPECT_FALSE(linkCarrier(local));  // also in a local run
  }
  ::raise(SIGPIPE);  // ignored
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The ANSI test at a stranger's login sleeps in poll() until the reply comes or the clock's seconds
// field changes: a silent terminal costs a handful of wake-ups, not one every 20 ms for 5 seconds.
int g_pauses = 0;

TEST(AnsiDetection, WaitsForTheReplyInPollOverTheLink) {
  {
    LinkFixture f;
    g_pauses = 0;
    setPauseFlush([] { ++g_pauses; });
    f.env.clock().hundredths = 40;
    const int64_t start = f.env.monotonicMs();
    EXPECT_FALSE(detectAnsi(f.ctx));
    const int64_t waited = f.env.monotonicMs() - start;
    EXPECT_GE(waited, 4600);  // five changes of the seconds, then half a second
    EXPECT_LE(waited, 5200);
    EXPECT_LE(f.waiter.wakeups(), 7);
    EXPECT_EQ(g_pauses, 1);  // only the half second after the answer
    flushLinkBeforePauses();
    EXPECT_EQ(f.callerReads(), "\x1b[6n");
  }
  {
    LinkFixture f;
    f.waiter.after(1300, [&] { f.callerWrites("\x1b[24;80R"); });
    const int64_t start = f.env.monotonicMs();
    EXPECT_TRUE(detectAnsi(f.ctx));
    EXPECT_LE(f.env.monotonicMs() - start, 1300 + 500 + 10);
    EXPECT_LE(f.waiter.wakeups(), 4);
  }
}

}  // namespace
}  // namespace vt
