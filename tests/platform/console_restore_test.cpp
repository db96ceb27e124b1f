// A program painting on its controlling terminal leaves it as it found it, however it ends.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Case {
  const char* mode;
  int signal;        // sent once the program is painting; 0 = none
  int exitCode;      // -1: the program dies of `diesOf`
  int diesOf;
};

class ConsoleRestoreTest : public ::testing::TestWithParam<Case> {};

bool sameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Reads what is waiting on the master within `ms`; false once the other side is gone.
bool drain(int master, std::string& out, int ms) {
  pollfd p{master, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  ssize_t n = ::read(master, buf, sizeof buf);
  if (n <= 0) return false;
  out.append(buf, static_cast<size_t>(n));
  return true;
}

TEST_P(ConsoleRestoreTest, TerminalIsRestored) {
  const Case& c = GetParam();
  // The program's game directory is its working directory: a run-time error writes the game's log
  // there, so it runs in a folder of its own.
  char dir[] = "/tmp/vt4471-console-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  int master = -1, slave = -1;
  winsize ws{25, 80, 0, 0};
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  termios before{};
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    if (::chdir(dir) != 0) ::_exit(126);
    ::unsetenv("VT4471_NO_PAINT");
    std::string prog = std::string(VT_BUILD_DIR) + "/drivers/console_driver";
    ::execl(prog.c_str(), prog.c_str(), c.mode, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(slave);

  std::string out;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool painting = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!drain(master, out, 50)) break;
    termios now{};
    if (out.find("READY") != std::string::npos && ::tcgetattr(master, &now) == 0 && !(now.c_lflag & ECHO)) {
      painting = true;
      break;
    }
  }
  EXPECT_TRUE(painting || c.signal == 0) << "the program never painted: " << out;
  if (c.signal) ::kill(pid, c.signal);

  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    drain(master, out, 20);
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
  }
  // The restoring bytes may still be in the pty.
  while (drain(master, out, 50) && out.find("\x1b[?1049l", out.rfind("\x1b[?1049h")) == std::string::npos) {
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(master, &after), 0);
  ::close(master);
  std::filesystem::remove_all(dir);

  if (c.exitCode >= 0) {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.diesOf);
  }
  EXPECT_NE(out.find("READY"), std::string::npos);
  EXPECT_TRUE(sameTermios(before, after)) << "termios not restored";
  ASSERT_NE(out.rfind("\x1b[?1049h"), std::string::npos);
  // After the last paint: colours reset, auto-wrap and cursor back, alternate screen left.
  std::string tail = out.substr(out.rfind("READY"));
  for (const char* seq : {"\x1b[0m", "\x1b[?7h", "\x1b[?25h", "\x1b[?1049l"})
    EXPECT_NE(tail.find(seq), std::string::npos) << "missing " << (seq + 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, ConsoleRestoreTest,
    ::testing::Values(Case{"exit", 0, 0, 0}, Case{"fatal", 0, 2, 0}, Case{"wait", SIGTERM, -1, SIGTERM},
                      Case{"wait", SIGHUP, -1, SIGHUP}, Case{"wait", SIGINT, -1, SIGINT},
                      Case{"wait", SIGQUIT, -1, SIGQUIT}, Case{"cooperative", SIGTERM, 0, 0},
                      Case{"segv", 0, -1, SIGSEGV}, Case{"abort", 0, -1, SIGABRT}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(info.param.mode) + (info.param.signal ? "_sig" + std::to_string(info.param.signal) : "");
    });

}  // namespace
