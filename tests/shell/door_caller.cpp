/*
 * Plays a caller against a door process on a pseudo-terminal, with no thread of its own: output is
 * read when a method calls pump(). pump() hands each chunk to feed(), which stores the raw bytes
 * in received_ and passes them, minus ANSI music, to the libvterm screen. waitFor() searches that
 * screen, while waitForOutput() searches the raw bytes from mark_ on, which type() moves forward.
 * pump() also notes the door's exit, which ends both waits early.
 */
#include "door_caller.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace vt::testing {

namespace {

// Binary mode keeps the CR LF pairs as given, and the temporary stream is closed by the end of the
// statement, before a door can be started.
void writeFileBytes(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Each entry gets its own CR LF, the last included, so an empty string makes a blank line and
// keeps the later line numbers in place.
std::string dosLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// A write may take part of the reply, so the rest is retried; an error or a zero count drops what
// remains.
void answerTerminal(const char* s, size_t len, void* user) {
  int fd = *static_cast<int*>(user);
  while (len > 0) {
    ssize_t n = ::write(fd, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

DoorCaller::DoorCaller(const std::string& program, const std::string& dir, const std::vector<std::string>& args) {
  // The same 24 by 80 is repeated in vterm_new() and rows(); the three must change together.
  winsize ws{24, 80, 0, 0};
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty failed";
    return;
  }
  std::string log = dir + "/sysop.log";
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(master_);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    // Opened before the chdir, so a relative `dir` still resolves from the test's own directory.
    // Standard error goes here and not to the terminal, which keeps it off the caller's screen.
    int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (err >= 0) ::dup2(err, 2);
    if (slave > 2) ::close(slave);
    ::setenv("VT4471_NO_PAINT", "1", 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(slave);
  vterm_ = vterm_new(24, 80);
  vterm_set_utf8(vterm_, 0);
  // libvterm keeps the address of master_, not its value, so the object must stay where it is;
  // after hangUp() the callback finds -1 and its write fails.
  vterm_output_set_callback(vterm_, answerTerminal, &master_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_reset(screen_, 1);
}

DoorCaller::~DoorCaller() {
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vterm_) vterm_free(vterm_);
}

void DoorCaller::feed(const char* data, std::size_t n) {
  received_.append(data, n);
  std::string shown;
  for (std::size_t i = 0; i < n; ++i) {
    char c = data[i];
    // States: 0 plain text, 1 after ESC, 2 after ESC[, 3 inside music. The state outlives the call
    // because a read can end in mid-sequence. ESC[2J is held back until the '2' shows it is not
    // music, then released whole; ESC[5M also passes, since '5' comes before the M.
    switch (musicState_) {
      case 0:
        if (c == '\x1b') musicState_ = 1;
        else shown += c;
        break;
      case 1:
        if (c == '[') {
          musicState_ = 2;
        } else {
          shown += '\x1b';
          shown += c;
          musicState_ = 0;
        }
        break;
      case 2:
        if (c == 'M') {
          musicState_ = 3;
        } else {
          shown += "\x1b[";
          shown += c;
          musicState_ = 0;
        }
        break;
      case 3:
        if (c == '\x0e') musicState_ = 0;
        break;
    }
  }
  if (!shown.empty()) vterm_input_write(vterm_, shown.data(), shown.size());
}

void DoorCaller::pump(int waitMs) {
  // After hangUp() this returns before the exit check too, which is why waitExit() calls waitpid
  // itself once the line is closed.
  if (master_ < 0) return;
  pollfd p{master_, POLLIN, 0};
  int ms = waitMs;
  while (::poll(&p, 1, ms) > 0) {
    char buf[4096];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    feed(buf, static_cast<std::size_t>(n));
    // The first poll may wait; later ones take just what is already there, so a pump drains the
    // backlog without waiting again.
    ms = 0;
  }
  if (!exited_ && pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
}

std::vector<std::string> DoorCaller::rows() {
  std::vector<std::string> out;
  for (int row = 0; row < 24; ++row) {
    std::string text;
    for (int col = 0; col < 80; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      uint32_t ch = cell.chars[0];
      // Empty cells become blanks and anything beyond ASCII becomes '?', so waitFor() can match
      // ASCII text alone, within one row and without blanks at the row's end.
      text += (ch == 0) ? ' ' : (ch < 128 ? static_cast<char>(ch) : '?');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.push_back(text);
  }
  return out;
}

std::string DoorCaller::screenText() {
  std::string s;
  for (const auto& r : rows()) s += "|" + r + "\n";
  return s;
}

bool DoorCaller::waitFor(const std::string& text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    for (const auto& r : rows())
      if (r.find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline || exited_) break;
    pump(50);
  }
  // The door may write its last bytes between the final read and the exit check, so the screen is
  // drained and searched once more.
  pump(0);
  for (const auto& r : rows())
    if (r.find(text) != std::string::npos) return true;
  ADD_FAILURE() << "the caller never saw \"" << text << "\"; the screen:\n" << screenText();
  return false;
}

int DoorCaller::waitForOutput(const std::vector<std::string>& texts, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    std::size_t best = std::string::npos;
    int found = -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::size_t at = received_.find(texts[i], mark_);
      // The earliest match wins, not the first in the list: with hits at 140 for texts[0] and 120
      // for texts[1] the result is 1. On a tie the lower index stays. Colour or cursor codes
      // inside a text prevent a match, as these are raw bytes.
      if (at != std::string::npos && at < best) {
        best = at;
        found = static_cast<int>(i);
      }
    }
    if (found >= 0) {
      pump(0);
      return found;
    }
    if (std::chrono::steady_clock::now() >= deadline || exited_) break;
    pump(50);
  }
  std::string wanted;
  for (const auto& t : texts) wanted += " \"" + t + "\"";
  ADD_FAILURE() << "the door never sent" << wanted << "; the screen:\n" << screenText();
  return -1;
}

void DoorCaller::type(const std::string& keys) {
  // Output that has already arrived must be read before mark_ is set, or an old prompt would count
  // as the answer to these keys.
  pump(0);
  mark_ = received_.size();
  if (master_ >= 0) (void)!::write(master_, keys.data(), keys.size());
}

void DoorCaller::hangUp() {
  // Closing the master discards unread output, so what has arrived is collected first.
  pump(0);
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

int DoorCaller::waitExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_ && std::chrono::steady_clock::now() < deadline) {
    if (master_ >= 0) {
      pump(50);
    } else {
      int status = 0;
      pid_t r = ::waitpid(pid_, &status, 0);
      if (r == pid_) {
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
  }
  if (!exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Marks the child as reaped, so the destructor does not signal a process id that may since
    // belong to another process.
    exited_ = true;
    exitCode_ = -1;
  }
  return exitCode_;
}

void prepareGameDir(const std::string& gameDir) {
  namespace fs = std::filesystem;
  fs::create_directories(gameDir);
  for (const auto& e : fs::directory_iterator(VT_SOURCE_DIR "/assets"))
    if (e.is_regular_file()) fs::copy_file(e.path(), gameDir + "/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
  // An empty universe: 100 galaxies of 2400 cells of 5 bytes.
  writeFileBytes(gameDir + "/Galaxy.dta", std::string(100 * 2400 * 5, '\0'));
}

void writeNodeSetup(const std::string& gameDir, int node, const std::string& first, const std::string& last) {
  std::string dropDir = "node" + std::to_string(node);
  std::filesystem::create_directories(gameDir + "/" + dropDir);
  // reserved, port, speed, sysop, BBS, drop-file folder, drop file, first and last name lines, speed line,
  // time lines, RTS and CTS.
  std::string cfg = dosLines({"", "1", "38400", "Pat Sysop", "Nightside BBS", dropDir, "DORINFO1.DEF", "7", "8", "5",
                              "12 0", "0 0", "1", "1", ""});
  // Node 0 gives Vt4471.CFG and node 3 gives Vt44713.cfg; the extension's case differs, which
  // matters on a case-sensitive file system.
  std::string cfgName = node == 0 ? "Vt4471.CFG" : "Vt4471" + std::to_string(node) + ".cfg";
  writeFileBytes(gameDir + "/" + cfgName, cfg);
  // The line numbers in the configuration above point into this list: 7 and 8 are the names, 5 the
  // speed and 12 the "60". Adding or removing a line here shifts them.
  writeFileBytes(gameDir + "/" + dropDir + "/DORINFO1.DEF",
                 dosLines({"Nightside BBS", "Pat", "Sysop", "COM1", "38400 BAUD,N,8,1", "0", first, last, "Springfield", "1",
                           "100", "60"}));
}

}  // namespace vt::testing
