// SETUP on a real pseudo-terminal of its own size, as a sysop's xterm runs it: the test types keys,
// sends SGR mouse reports and reads the screen through libvterm.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/vterm_screen.h"

namespace vt::testing {

class SetupTerminal {
 public:
  static constexpr int kWaitMs = 20000;

  explicit SetupTerminal(int rows = 25, int columns = 80);
  ~SetupTerminal();  // kills a program still running
  SetupTerminal(const SetupTerminal&) = delete;
  SetupTerminal& operator=(const SetupTerminal&) = delete;

  // Starts the program (SETUP of the build unless told) in `dir`; extraEnv entries are "NAME=value".
  void start(const std::string& dir, const std::string& program = VT_BUILD_DIR "/SETUP",
             const std::vector<std::string>& extraEnv = {});
  void send(std::string_view bytes);
  // Keys one at a time, a typist's gap apart.
  void type(std::string_view keys, int gapMs = 25);
  // A left click (press and release) on a text cell.
  void click(int column, int row);

  bool waitFor(const std::function<bool(const VtermScreen&)>& condition, int timeoutMs = kWaitMs);
  bool waitForText(std::string_view text, int timeoutMs = kWaitMs);
  bool waitWithout(std::string_view text, int timeoutMs = kWaitMs);
  int waitForExit(int timeoutMs = kWaitMs);

  std::string row(int r);
  std::string screenText();
  bool sees(std::string_view text);
  std::string transcript();

 private:
  void readerLoop();

  int rows_, columns_;
  int master_ = -1;
  pid_t pid_ = -1;
  int exitCode_ = -1;
  bool exited_ = false;
  std::mutex mu_;
  std::condition_variable cv_;
  VtermScreen screen_;
  std::string transcript_;
  bool eof_ = false;
  std::thread reader_;
};

}  // namespace vt::testing
