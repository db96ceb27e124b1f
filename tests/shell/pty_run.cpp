/*
 * Plays a scripted person at a terminal and renders what a terminal would show. runOnPty starts
 * the program on the slave side of a pseudo-terminal, then alternates between collecting output,
 * typing the answers whose prompts have appeared and checking for exit. It also compares the
 * terminal settings from before and after the run. terminalRows is independent of that: it feeds
 * any byte string to a new 25 by 80 emulator and reads the rows back.
 */
#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace vt::testing {

namespace {

// Compares the flag words and control characters only; line speeds do not count as a difference.
bool sameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Waits up to ms for the first bytes only. After one read the wait drops to 0, so the loop takes
// what is already queued and returns.
void drain(int master, std::string& out, int ms) {
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, ms) > 0) {
    char buf[4096];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return;
    out.append(buf, static_cast<size_t>(n));
    ms = 0;
  }
}

}  // namespace

std::vector<PtyAnswer> newPlayerWhoQuits() {
  return {{"Who is Requesting a Starship ?", "\r"},
          {"What Will You Name Your Ship ?", "Enterprise\r"},
          {"Would You Like to Use ANSI SOUND??", "n"},
          {"Non-Payment", "\r"},
          {"Selection?", "Q"}};
}

PtyRun runOnPty(const std::string& program, const std::vector<std::string>& args, const std::string& dir, int timeoutMs,
                const std::vector<PtyAnswer>& answers) {
  PtyRun run;
  int master = -1, slave = -1;
  winsize ws{25, 80, 0, 0};
  if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return run;
  // Read before the fork, so the program cannot have changed the settings yet.
  termios before{};
  ::tcgetattr(slave, &before);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    ::unsetenv("VT4471_NO_PAINT");
    ::setenv("TERM", "xterm-256color", 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    // execv wants pointers to non-const char; the strings belong to this child's own copy of
    // memory and live until the exec.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The slave stays open here so its settings can be read after the program has gone.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  bool exited = false;
  std::vector<std::size_t> answeredUpTo(answers.size(), 0);  // npos once answered
  while (std::chrono::steady_clock::now() < deadline) {
    drain(master, run.output, 50);
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answeredUpTo[i] == std::string::npos) continue;  // answered already
      // The whole output is searched each time, so a prompt split over two reads is still found.
      std::size_t at = run.output.find(answers[i].prompt);
      if (at == std::string::npos) continue;
      answeredUpTo[i] = std::string::npos;
      for (char c : answers[i].keys) {
        if (::write(master, &c, 1) != 1) break;
        drain(master, run.output, 20);  // a typist's pace
      }
    }
    // A match here also reaps the child, so the kill below must be skipped: its pid may no longer
    // belong to it.
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
  }
  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  // Picks up what the program wrote between the last drain and its exit.
  drain(master, run.output, 0);
  if (exited && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  termios after{};
  run.termiosRestored = ::tcgetattr(slave, &after) == 0 && sameTermios(before, after);
  ::close(slave);
  ::close(master);
  return run;
}

std::vector<std::string> terminalRows(const std::string& bytes, bool altScreen) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, altScreen ? 1 : 0);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row) {
    // Room for 80 cells of up to four UTF-8 bytes each, plus one spare byte.
    char buf[80 * 4 + 1];
    // The end row and end column are exclusive, so this covers exactly one row of 80 columns.
    VTermRect rect{row, row + 1, 0, 80};
    size_t n = vterm_screen_get_text(screen, buf, sizeof buf - 1, rect);
    std::string text(buf, n);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    rows.push_back(text);
  }
  vterm_free(vt);
  return rows;
}

}  // namespace vt::testing
