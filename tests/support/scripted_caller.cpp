/*
 * Runs a door program as a child process and plays the terminal at the other end of its line. The
 * constructor makes the line, and start forks the program and then starts a reader thread. That
 * thread feeds what arrives to transcript_ and screen_ under mu_ and wakes the waits through cv_,
 * while keys are written straight from the calling thread. After the program ends, waitForExit
 * lets the reader catch up before it gives the exit code.
 */
#include "support/scripted_caller.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vt::testing {

namespace {

int64_t nowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so deadlines built on it hold.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A closed line drops the remaining bytes without a report; a test notices by the screen that
    // never comes.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// SIGPIPE is ignored for the whole process, so that writing to a line the door has closed gives
// writeAll an error instead of ending the test.
ScriptedCaller::ScriptedCaller(Line line, int rows) : line_(line), screen_(rows, 80) {
  ::signal(SIGPIPE, SIG_IGN);
  // A byte in this pipe gets the reader out of its poll, which has no timeout and could otherwise
  // wait for as long as the door is silent.
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  switch (line) {
    case Line::StdioPty:
    case Line::SerialPty: {
      int master, slave;
      char name[128];
      // The terminal starts raw, so keys reach the door one by one, without echo or a wait for
      // Enter, until the door sets modes of its own.
      termios t{};
      ::cfmakeraw(&t);
      t.c_cflag |= CREAD | CS8;
      winsize ws{static_cast<unsigned short>(rows), 80, 0, 0};
      if (::openpty(&master, &slave, name, &t, &ws) != 0) throw std::runtime_error("openpty");
      ::fcntl(master, F_SETFD, FD_CLOEXEC);
      ::fcntl(slave, F_SETFD, FD_CLOEXEC);
      callerFd_ = master;
      doorIn_ = doorOut_ = slave;
      devicePath_ = name;
      break;
    }
    case Line::StdioPipes: {
      int toDoor[2], fromDoor[2];
      if (::pipe2(toDoor, O_CLOEXEC) != 0 || ::pipe2(fromDoor, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
      // One descriptor cannot be both pipe ends: the caller's side is split over two; see send().
      callerFd_ = fromDoor[0];
      doorIn_ = toDoor[0];
      doorOut_ = fromDoor[1];
      callerWriteFd_ = toDoor[1];
      break;
    }
    case Line::Socket: {
      int sv[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) throw std::runtime_error("socketpair");
      callerFd_ = sv[0];
      doorIn_ = doorOut_ = sv[1];
      break;
    }
  }
  if (callerWriteFd_ < 0) callerWriteFd_ = callerFd_;
  // The terminal's own replies travel the same way as typed keys, so on a socket they need the
  // same telnet escaping.
  screen_.onReply = [this](std::string_view reply) {
    // Called with mu_ held, from the reader thread.
    writeAll(callerWriteFd_, line_ == Line::Socket ? telnetEscape(reply) : std::string(reply));
  };
}

void ScriptedCaller::useUtf8Terminal() {
  std::lock_guard<std::mutex> lock(mu_);
  screen_.setUtf8(true);
}

ScriptedCaller::~ScriptedCaller() {
  // Once exited_ is set the child has been reaped and its number may belong to another process, so
  // it must not be killed any more.
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // The reader has to be woken and joined before the descriptors it polls are closed and the
  // members it uses are destroyed.
  if (wakePipe_[1] >= 0) writeAll(wakePipe_[1], "x");
  if (reader_.joinable()) reader_.join();
  for (int fd : {callerFd_, callerWriteFd_, doorIn_, doorOut_, wakePipe_[0], wakePipe_[1]})
    if (fd >= 0) ::close(fd);
}

void ScriptedCaller::start(const std::string& dir, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv) {
  dumpPath_ = dir + "/local.scr";
  std::string program = program_;
  std::string errPath = dir + "/door.err", outPath = dir + "/door.out";
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  // The new session has no controlling terminal yet, which is what lets TIOCSCTTY make the
  // pseudo-terminal the controlling one.
  if (pid_ == 0) {
    ::setsid();
    int devnull = ::open("/dev/null", O_RDWR);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The ends made by the constructor close at exec, so whatever the door is to inherit must be
    // put on a descriptor that stays open.
    switch (line_) {
      case Line::StdioPty:
        ::ioctl(doorIn_, TIOCSCTTY, 0);
        [[fallthrough]];
      case Line::StdioPipes:
        ::dup2(doorIn_, 0);
        ::dup2(doorOut_, 1);
        break;
      case Line::Socket:
        if (doorIn_ == kDoorSocketFd)
          ::fcntl(doorIn_, F_SETFD, 0);    // already there: only keep it open across exec
        else
          ::dup2(doorIn_, kDoorSocketFd);  // dup2 clears close-on-exec
        ::dup2(devnull, 0);
        ::dup2(out, 1);
        break;
      case Line::SerialPty:
        ::dup2(devnull, 0);
        ::dup2(out, 1);
        break;
    }
    ::dup2(err, 2);
    // _exit leaves the test program's exit handlers and buffered output alone in the child. Code
    // 126 tells that the directory could not be entered and 127 that the program could not be run;
    // both come back through waitForExit.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<std::string> envStrings = {"VT4471_SCREEN_DUMP=" + dumpPath_, "VT4471_NO_PAINT=1"};
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const auto& e : extraEnv) envStrings.push_back(e);
    // The pointers are taken only when envStrings is complete, because a later push_back could
    // move the strings and leave the pointers dangling.
    std::vector<char*> envp, argv;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    argv.push_back(program.data());
    std::vector<std::string> argCopy = args;
    for (auto& a : argCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // The door holds its ends now; keep a pseudo-terminal's slave open so the line does not hang up when
  // the door closes it (as a modem would keep the call).
  if (line_ != Line::StdioPty && line_ != Line::SerialPty) {
    // A copy kept here would hold the line open, and the reader would never get the end of input
    // after the door has gone.
    if (doorIn_ >= 0) ::close(doorIn_);
    if (doorOut_ >= 0 && doorOut_ != doorIn_) ::close(doorOut_);
    doorIn_ = doorOut_ = -1;
  } else if (line_ == Line::StdioPty) {
    ::close(doorIn_);  // the door's own copy is its controlling terminal
    doorIn_ = doorOut_ = -1;
  }
  // Allows one start per object, since assigning over a thread that is still joinable calls
  // std::terminate.
  reader_ = std::thread([this] { readerLoop(); });
}

void ScriptedCaller::readerLoop() {
  char buf[4096];
  for (;;) {
    // Built anew on each turn, so after a poll broken off by a signal revents is zero and the loop
    // just goes round again.
    pollfd fds[2] = {{callerFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    // Checked before the line, so a request to stop wins over door output that is still unread.
    if (fds[1].revents) break;
    if (!fds[0].revents) continue;
    ssize_t n = ::read(callerFd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> lock(mu_);
    // A pseudo-terminal with no open slave gives a read error on Linux, while a pipe or socket
    // gives 0; both count as the end of the line.
    if (n <= 0) {
      eof_ = true;
      cv_.notify_all();
      break;
    }
    std::string data(buf, static_cast<std::size_t>(n));
    if (line_ == Line::Socket) {
      // The door's telnet framing: a doubled 255 is one data byte (it sends no commands).
      std::string decoded;
      // Bytes 65, 255, 255, 66 come out as 65, 255, 66. The flag is a member because a pair can be
      // split between two reads, with the first 255 ending one chunk and the second opening the
      // next.
      for (char c : data) {
        if (c == '\xff' && !pendingIac_) {
          pendingIac_ = true;
          continue;
        }
        pendingIac_ = false;
        decoded.push_back(c);
      }
      data = decoded;
    }
    transcript_ += data;
    screen_.feed(data);
    cv_.notify_all();
  }
}

void ScriptedCaller::send(std::string_view bytes) {
  writeAll(callerWriteFd_, line_ == Line::Socket ? telnetEscape(bytes) : std::string(bytes));
}

void ScriptedCaller::type(std::string_view keys, int gapMs) {
  for (char c : keys) {
    send(std::string_view(&c, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));  // the typist's pace, not a sync point
  }
}

void ScriptedCaller::hangUp() {
  // The socket is shut down, not closed, because the reader may be polling it; the reader then
  // sees the end of input and stops by itself.
  if (line_ == Line::Socket) {
    ::shutdown(callerFd_, SHUT_RDWR);
  } else if (line_ == Line::StdioPipes) {
    ::close(callerWriteFd_);
    // Only the door's input ends here. Its output pipe stays open, so what it prints while leaving
    // still reaches the transcript.
    callerWriteFd_ = -1;
  } else {
    // Closing the master hangs the line up; the reader thread must stop using it first.
    writeAll(wakePipe_[1], "x");
    if (reader_.joinable()) reader_.join();
    if (doorIn_ >= 0) ::close(doorIn_);
    doorIn_ = doorOut_ = -1;
    ::close(callerFd_);
    callerFd_ = callerWriteFd_ = -1;
  }
}

void ScriptedCaller::signal(int sig) {
  if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

bool ScriptedCaller::waitFor(const std::function<bool(const VtermScreen&)>& condition, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mu_);
  // The condition is tested at once and again after each chunk, always with mu_ held. It must look
  // at the screen through its argument only: calling sees or screenText from inside it would lock
  // mu_ a second time.
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return condition(screen_); });
}

bool ScriptedCaller::waitForText(std::string_view text, int timeoutMs) {
  return waitFor([&](const VtermScreen& s) { return s.shows(text); }, timeoutMs);
}

bool ScriptedCaller::running() {
  if (pid_ <= 0 || exited_) return false;
  int status;
  // WNOHANG gives 0 while the child runs. A child can be reaped only once, so the outcome is kept
  // in exited_ and exitCode_ for later calls.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    exited_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

int ScriptedCaller::waitForExit(int timeoutMs) {
  int64_t end = nowMs() + timeoutMs;
  while (running()) {
    if (nowMs() > end) return -1;
    // Nothing to poll on for a child's end without a signal handler: check at a modest pace.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Let the reader take in the last bytes the door sent: up to the end of the line, or on a
  // pseudo-terminal (whose end may not come while another process holds it open) until the reader has
  // had nothing new for a moment.
  std::unique_lock<std::mutex> lock(mu_);
  if (line_ != Line::SerialPty && line_ != Line::StdioPty) {
    cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return eof_; });
  } else {
    // Each round gives transcript_ 100 ms to grow. New bytes start another round from the new
    // size, and a quiet round ends the wait.
    for (std::size_t seen = transcript_.size(); !eof_;) {
      if (!cv_.wait_for(lock, std::chrono::milliseconds(100), [&] { return eof_ || transcript_.size() != seen; }))
        break;
      seen = transcript_.size();
    }
  }
  return exitCode_;
}

std::string ScriptedCaller::screenText() {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.text();
}

bool ScriptedCaller::sees(std::string_view text) {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.shows(text);
}

int ScriptedCaller::colourOf(std::string_view text) {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.foregroundOf(text);
}

int ScriptedCaller::bells() {
  std::lock_guard<std::mutex> lock(mu_);
  return screen_.bells();
}

std::string ScriptedCaller::transcript() {
  std::lock_guard<std::mutex> lock(mu_);
  return transcript_;
}

bool ScriptedCaller::readDump(std::vector<std::string>* rows, int* generation) {
  std::ifstream in(dumpPath_, std::ios::binary);
  if (!in) return false;
  std::string first;
  std::getline(in, first);
  // The prefix is 11 characters long, so "generation 12" yields 12 from position 11.
  if (first.rfind("generation ", 0) != 0) return false;
  *generation = std::stoi(first.substr(11));
  rows->clear();
  std::string line;
  for (int r = 0; r < 25 && std::getline(in, line); ++r) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows->push_back(line);
  }
  // A dump caught half written has fewer than 25 rows and gives false, but the rows read so far
  // stay in the output.
  return rows->size() == 25;
}

namespace {

// Whether the process catches the signal yet: a SIGUSR1 sent before the door has installed its handler
// would end it.
bool catches(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // The mask is hexadecimal, with signal n at bit n - 1. Where SIGUSR1 is 10, a mask of 200
    // shifted right by 9 leaves 1, so it is caught.
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (sig - 1)) & 1;
  }
  return false;
}

}  // namespace

std::vector<std::string> ScriptedCaller::localScreen() {
  std::vector<std::string> rows;
  int generation = 0;
  bool had = readDump(&rows, &generation);
  for (int64_t end = nowMs() + kWaitMs; running() && !catches(pid_, SIGUSR1) && nowMs() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (running()) {
    // The number read before the signal tells an old dump from the answer: after generation 3 only
    // 4 or higher is accepted, and with no earlier dump anything above 0.
    int before = had ? generation : 0;
    signal(SIGUSR1);
    int64_t end = nowMs() + kWaitMs;
    while (nowMs() < end) {
      if (readDump(&rows, &generation) && generation > before) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // localScreenRow indexes the result without looking at its size, so a missing or partial dump
  // becomes 25 blank rows.
  if (rows.size() != 25) rows.assign(25, std::string());
  return rows;
}

std::string ScriptedCaller::localScreenRow(int row) {
  // A row out of range returns before the door is asked for a dump.
  if (row < 1 || row > 25) return {};
  return localScreen()[static_cast<std::size_t>(row - 1)];
}

bool ScriptedCaller::localScreenShows(std::string_view text) {
  // The whole search uses one dump. Text broken over two rows is not found, nor is text that
  // relies on blanks at the end of a row.
  for (const auto& r : localScreen())
    if (r.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace vt::testing
