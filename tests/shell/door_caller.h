// A scripted caller on a real link: the door runs as a separate process with the caller on a
// pseudo-terminal ("/STDIO", as BBSes start doors), and what the caller sees is read from a real
// terminal emulator (libvterm), which also answers the door's cursor-position query as a terminal would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vt::testing {

class DoorCaller {
 public:
  // Starts the door program in `dir` with the arguments; stderr (the sysop's notes) goes to
  // `dir`/sysop.log.
  DoorCaller(const std::string& program, const std::string& dir, const std::vector<std::string>& args);
  ~DoorCaller();
  DoorCaller(const DoorCaller&) = delete;
  DoorCaller& operator=(const DoorCaller&) = delete;

  // Waits until the screen shows the text somewhere (generous timeout); false, with the screen
  // printed to the test log, when it does not.
  bool waitFor(const std::string& text, int timeoutMs = 20000);
  // Waits until the door sends one of the texts after the caller last typed (so a prompt still on the
  // screen from before does not count); the index of the one seen, -1 (with the screen printed) when
  // none came.
  int waitForOutput(const std::vector<std::string>& texts, int timeoutMs = 20000);
  // Types keys as the caller.
  void type(const std::string& keys);
  // Drops the line: the caller's side of the terminal closes.
  void hangUp();
  // Waits for the door to end; its exit code, -1 when it had to be killed.
  int waitExit(int timeoutMs = 20000);

  std::vector<std::string> rows();
  std::string screenText();
  // Everything the door sent, music included.
  const std::string& received() const { return received_; }

 private:
  void pump(int waitMs);
  void feed(const char* data, std::size_t n);

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string received_;
  std::size_t mark_ = 0;  // where the output after the last keys typed begins
  // ANSI music ("ESC[M" ... character 14) is cut out before the emulator sees it: to a terminal it
  // would be the delete-line command.
  int musicState_ = 0;
};

// A game directory for remote callers: the shipped files, a node configuration for node `node`
// (Vt4471.CFG for 0, else Vt4471<n>.cfg) and a DORINFO1.DEF naming the caller in its own folder.
void writeNodeSetup(const std::string& gameDir, int node, const std::string& first, const std::string& last);
// Copies the shipped files and makes an empty universe map, as a game reset would before Worldgen fills it.
void prepareGameDir(const std::string& gameDir);

}  // namespace vt::testing
