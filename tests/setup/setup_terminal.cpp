/*
 * Runs a program on a pseudo-terminal and keeps a live emulated picture of what it draws. start()
 * forks the program onto the terminal and then launches a reader thread, which feeds output to
 * both the emulated screen and a raw transcript. That thread and the query methods share screen_,
 * transcript_ and eof_ under mu_, and cv_ wakes waiters after each chunk. Input goes the other
 * way, written straight to the master side without the lock.
 */
#include "setup_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace vt::testing {

SetupTerminal::SetupTerminal(int rows, int columns) : rows_(rows), columns_(columns), screen_(rows, columns) {
  screen_.setUtf8(true);
  screen_.onReply = [this](std::string_view bytes) {
    // The callback is installed before start() opens the terminal, so until then master_ is -1 and
    // replies are dropped.
    if (master_ >= 0) {
      ssize_t ignored = ::write(master_, bytes.data(), bytes.size());
      (void)ignored;
    }
  };
}

SetupTerminal::~SetupTerminal() {
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (reader_.joinable()) reader_.join();
}

// The child changes directory before the exec, so a relative program path is resolved inside
// `dir`. A failed chdir ends it with 126 and a failed exec with 127, which waitForExit() hands
// back like the program's own codes.
void SetupTerminal::start(const std::string& dir, const std::string& program, const std::vector<std::string>& extraEnv) {
  int slave = -1;
  winsize ws{static_cast<unsigned short>(rows_), static_cast<unsigned short>(columns_), 0, 0};
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::unsetenv("VT4471_NO_PAINT");
    ::setenv("TERM", "xterm", 1);
    // putenv keeps the pointer instead of copying the text; the strings stay alive in the child
    // until the exec replaces it.
    for (const std::string& e : extraEnv) ::putenv(const_cast<char*>(e.c_str()));
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(slave);
  // Started after the fork, and after the parent has closed its slave end: a slave still open here
  // would keep read() from failing once the program is gone.
  reader_ = std::thread([this] { readerLoop(); });
}

void SetupTerminal::readerLoop() {
  char buf[8192];
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    int r = ::poll(&p, 1, 200);
    if (r < 0 && errno == EINTR) continue;
    if (r > 0) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;  // EIO: every holder of the terminal is gone
      std::lock_guard<std::mutex> lock(mu_);
      screen_.feed(std::string_view(buf, static_cast<size_t>(n)));
      transcript_.append(buf, static_cast<size_t>(n));
      cv_.notify_all();
    } else if (r == 0) {
      std::lock_guard<std::mutex> lock(mu_);
      if (eof_) break;
    }
  }
  std::lock_guard<std::mutex> lock(mu_);
  eof_ = true;
  cv_.notify_all();
}

void SetupTerminal::send(std::string_view bytes) {
  ssize_t ignored = ::write(master_, bytes.data(), bytes.size());
  (void)ignored;
}

void SetupTerminal::type(std::string_view keys, int gapMs) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // An escape sequence goes as one write, as a terminal sends it.
    size_t n = 1;
    // For "\x1b[A", n starts at 2, stops at once on the final byte 'A' (0x40 to 0x7e) and becomes
    // 3, so all three bytes go in one send. If the final byte is missing, substr clips the length
    // to what is left.
    if (keys[i] == '\x1b' && i + 1 < keys.size() && keys[i + 1] == '[') {
      n = 2;
      while (i + n < keys.size() && !(keys[i + n] >= 0x40 && keys[i + n] <= 0x7e)) ++n;
      ++n;
    }
    send(keys.substr(i, n));
    i += n - 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
  }
}

void SetupTerminal::click(int column, int row) {
  std::string at = std::to_string(column) + ";" + std::to_string(row);
  // SGR mouse report for button 0, with cells counted from 1: click(10, 5) sends ESC[<0;10;5M for
  // the press and the same with a small m for the release.
  send("\x1b[<0;" + at + "M");
  send("\x1b[<0;" + at + "m");
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

// The condition runs with mu_ held, so it must look at the screen it is given; calling row(),
// sees() or screenText() from it would lock the same mutex twice.
bool SetupTerminal::waitFor(const std::function<bool(const VtermScreen&)>& condition, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return condition(screen_); });
}

bool SetupTerminal::waitForText(std::string_view text, int timeoutMs) {
  return waitFor([&](const VtermScreen& s) { return s.shows(text); }, timeoutMs);
}

bool SetupTerminal::waitWithout(std::string_view text, int timeoutMs) {
  return waitFor([&](const VtermScreen& s) { return !s.shows(text); }, timeoutMs);
}

int SetupTerminal::waitForExit(int timeoutMs) {
  // A reaped child can't be waited for again, so the first result is kept for later calls.
  if (exited_) return exitCode_;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      // Death by a signal gives -1, the same value as a timeout.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return exitCode_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string SetupTerminal::row(int r) {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.row(r);
}

std::string SetupTerminal::screenText() {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.text();
}

bool SetupTerminal::sees(std::string_view text) {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.shows(text);
}

std::string SetupTerminal::transcript() {
  std::lock_guard<std::mutex> lock(mu_);
  return transcript_;
}

}  // namespace vt::testing
