// A caller at a BBS terminal, driving a real run of Vt4471 (VT_BUILD_DIR "/Vt4471"). The line between
// them is one of:
//   StdioPty   - a pseudo-terminal on the door's standard input and output, its controlling terminal
//                (how Synchronet, Mystic and ENiGMA start doors; run the door with "/STDIO");
//   StdioPipes - two pipes on standard input and output (xinetd, socat);
//   Socket     - a socketpair end inherited as descriptor kDoorSocketFd, named by DOOR32.SYS with
//                comm type 2; the caller side speaks telnet framing;
//   SerialPty  - a pseudo-terminal the door opens itself as a serial port (name it in Comport.dta
//                with "DEV=" + devicePath()).
// The caller types with a human's pacing, answers ESC[6n like a terminal, and sees through libvterm.
// Every wait is for a condition with a generous limit, never a fixed delay.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "door/telnet_codec.h"
#include "support/vterm_screen.h"

namespace vt::testing {

class ScriptedCaller {
 public:
  enum class Line { StdioPty, StdioPipes, Socket, SerialPty };
  static constexpr int kDoorSocketFd = 7;
  static constexpr int kWaitMs = 15000;

  // A terminal of `rows` rows (25 for a sysop's terminal that shows the status line).
  explicit ScriptedCaller(Line line, int rows = 24);
  ~ScriptedCaller();  // kills a door still running
  ScriptedCaller(const ScriptedCaller&) = delete;
  ScriptedCaller& operator=(const ScriptedCaller&) = delete;

  // The caller's terminal reads UTF-8 (call before start).
  void useUtf8Terminal();

  // The pseudo-terminal's device (SerialPty, StdioPty).
  const std::string& devicePath() const { return devicePath_; }

  // Starts the door in `dir` with the arguments; extraEnv entries are "NAME=value". The local screen is
  // dumped to dir + "/local.scr" (see localScreenRow).
  void start(const std::string& dir, const std::vector<std::string>& args,
             const std::vector<std::string>& extraEnv = {});
  // The terminal reads UTF-8 (a sysop's xterm-type terminal) instead of code page 437 bytes.
  void useUtf8() { screen_.setUtf8(true); }
  // Runs another program of the build instead of Vt4471 (a test driver).
  void useProgram(std::string path) { program_ = std::move(path); }

  // Keys, one at a time, gapMs apart (a quick typist).
  void type(std::string_view keys, int gapMs = 40);
  void send(std::string_view bytes);
  // Drops the line: the door sees end of input / hang-up.
  void hangUp();
  void signal(int sig);

  // Waits until the condition on the screen holds; false after timeoutMs.
  bool waitFor(const std::function<bool(const VtermScreen&)>& condition, int timeoutMs = kWaitMs);
  bool waitForText(std::string_view text, int timeoutMs = kWaitMs);
  // Waits for the door to end; its exit code, or -1 when it did not end in time (or died of a signal).
  int waitForExit(int timeoutMs = kWaitMs);
  bool running();

  // What the caller sees now (a copy taken under the lock).
  std::string screenText();
  bool sees(std::string_view text);
  int colourOf(std::string_view text);
  int bells();
  // Everything received so far, as bytes.
  std::string transcript();

  // The sysop's local screen of the same run: asks the door for a dump (SIGUSR1) while it runs, or
  // reads the one it left at exit. Rows 1..25, trailing blanks removed.
  std::string localScreenRow(int row);
  std::vector<std::string> localScreen();
  bool localScreenShows(std::string_view text);

 private:
  void readerLoop();
  bool readDump(std::vector<std::string>* rows, int* generation);

  Line line_;
  int callerFd_ = -1;     // our end (reading)
  int callerWriteFd_ = -1;  // our end for writing (the same, except with pipes)
  int doorIn_ = -1, doorOut_ = -1;  // the door's ends before the fork
  std::string devicePath_;
  std::string dumpPath_;
  std::string program_ = VT_BUILD_DIR "/Vt4471";
  pid_t pid_ = -1;
  int exitCode_ = -1;
  bool exited_ = false;

  std::mutex mu_;
  std::condition_variable cv_;
  VtermScreen screen_;
  bool pendingIac_ = false;
  std::string transcript_;
  bool eof_ = false;
  std::thread reader_;
  int wakePipe_[2] = {-1, -1};
};

}  // namespace vt::testing
