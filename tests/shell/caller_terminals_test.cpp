// Callers on every kind of terminal: code page 437 BBS terminals and UTF-8 xterm-type terminals, found
// out at login or fixed by the command line, and the README's shared-guest recipe with the clients it
// names (socat and the Debian telnet client).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_dir_setup.h"
#include "support/scripted_caller.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

const std::string kDoor = VT_BUILD_DIR "/Vt4471";
// What the door writes to find out whether the terminal speaks UTF-8.
const std::string kProbe = "\x1b[6n\xc3\xa9\x1b[6n";

class CallerTerminals : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-terminals");
    testing::prepareGameDir(dir);
    testing::writeNodeSetup(dir, 0, "JOHN", "SMITH");
  }
  void TearDown() override { testing::removeTree(dir); }
  std::string dir;
};

// Whether every byte is part of well-formed UTF-8.
bool wellFormedUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<uint8_t>(s[i]);
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || i + static_cast<std::size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// A stranger's first screens on each kind of terminal: the picture of UFP.Ans arrives as the terminal
// draws it (its blocks as code page 437 bytes or as UTF-8), the screens read the same, and a switch
// on the command line needs no probe.
TEST_F(CallerTerminals, EachTerminalGetsItsCharacterSet) {
  struct Case {
    const char* label;
    bool utf8Terminal;
    std::vector<std::string> args;
    bool probed, utf8Sent;
  } cases[] = {
      {"BBS terminal", false, {"/STDIO"}, true, false},
      {"xterm-type terminal", true, {"/STDIO"}, true, true},
      {"forced code page 437", true, {"/STDIO", "/CP437"}, false, false},
      {"forced UTF-8", false, {"/STDIO", "/UTF8"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string game = dir + "/" + std::to_string(&c - cases);
    testing::prepareGameDir(game);
    testing::writeNodeSetup(game, 0, "JOHN", "SMITH");
    ScriptedCaller caller(ScriptedCaller::Line::StdioPty);
    if (c.utf8Terminal) caller.useUtf8Terminal();
    caller.start(game, c.args);
    ASSERT_TRUE(caller.waitForText("Who is Requesting a Starship ? [20 chars] >")) << caller.screenText();
    std::string seen = caller.transcript();
    EXPECT_EQ(seen.find(kProbe) != std::string::npos, c.probed);
    std::string afterProbe = seen.substr(c.probed ? seen.find(kProbe) + kProbe.size() : 0);
    // The picture's full blocks: UTF-8, or the code page 437 byte itself.
    EXPECT_EQ(afterProbe.find("\xe2\x96\x88") != std::string::npos, c.utf8Sent);
    EXPECT_EQ(afterProbe.find('\xdb') != std::string::npos, !c.utf8Sent);
    EXPECT_EQ(wellFormedUtf8(afterProbe), c.utf8Sent);
    if (c.utf8Terminal && c.utf8Sent) EXPECT_TRUE(caller.sees("\xdb\xdb")) << caller.screenText();
    caller.hangUp();
    EXPECT_EQ(caller.waitForExit(20000), 0);
  }
}

// A free port on the loopback interface (bound by the kernel, then given back for socat to take).
int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

// Whether something listens on the loopback port (read from the kernel's table, so that no connection
// is made and no door started).
bool listening(int port) {
  char hex[8];
  std::snprintf(hex, sizeof hex, ":%04X", port);
  std::ifstream table("/proc/net/tcp");
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local.size() > 5 && local.substr(local.size() - 5) == hex && state == "0A") return true;
  }
  return false;
}

// The README's socat recipe, as written, with Debian's telnet client calling in: the client leaves line
// mode (so the terminal's answers reach the door and nothing is echoed twice) and the stranger gets
// through the ANSI test to the set-up.
TEST_F(CallerTerminals, SocatRecipeWithTheTelnetClient) {
  for (const char* tool : {"/usr/bin/socat", "/usr/bin/telnet"})
    if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  std::filesystem::create_symlink(kDoor, dir + "/Vt4471");
  const int port = freePort();
  ASSERT_GT(port, 0);
  const std::string recipe = "socat TCP-LISTEN:" + std::to_string(port) +
                             ",reuseaddr,fork EXEC:\"$PWD/Vt4471 /STDIO Guest Player\",nofork";
  pid_t socat = ::fork();
  ASSERT_GE(socat, 0);
  if (socat == 0) {
    ::setsid();  // its own group, ended with every door it started
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("PWD", dir.c_str(), 1);
    ::execl("/bin/sh", "sh", "-c", recipe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  struct StopSocat {
    pid_t pid;
    ~StopSocat() {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } stop{socat};
  for (int i = 0; i < 500 && !listening(port); ++i) ::usleep(10000);
  ASSERT_TRUE(listening(port));

  ScriptedCaller caller(ScriptedCaller::Line::StdioPty);
  caller.useProgram("/usr/bin/telnet");
  caller.start(dir, {"127.0.0.1", std::to_string(port)});
  ASSERT_TRUE(caller.waitForText("Who is Requesting a Starship ? [20 chars] >", 30000)) << caller.screenText();
  EXPECT_FALSE(caller.sees("Are You Using ANSI Graphics")) << caller.screenText();
  caller.type("Kirk\r");
  ASSERT_TRUE(caller.waitForText("What Will You Name Your Ship ?")) << caller.screenText();
  EXPECT_TRUE(caller.sees("[20 chars] > Kirk")) << caller.screenText();
  EXPECT_FALSE(caller.sees("KirkK")) << caller.screenText();
  EXPECT_FALSE(caller.sees("KKii")) << caller.screenText();
  EXPECT_TRUE(caller.sees("Greetings Captain Kirk"));
  caller.hangUp();
  caller.waitForExit(20000);
}

}  // namespace
}  // namespace vt
