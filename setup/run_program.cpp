/*
 * Starts a program of the current directory as a child process and waits for it to end. A failed
 * start comes back as a DOS error number, an ended program as its exit code. A pipe that closes on
 * exec tells the two apart, so exit code 127 is never mistaken for a failed exec. In Shared mode
 * the painter, raw mode and mouse are given up before the fork and taken back on each way out
 * after it. In Apart mode the child's output is drained before the child is waited for.
 */
#include "setup/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/console_terminal.h"
#include "platform/local_keyboard.h"
#include "platform/status.h"
#include "platform/terminal_painter.h"
#include "setup/setup_files.h"
#include "setup/setup_input.h"

namespace vt::setup {

namespace {

constexpr size_t kOutputKept = 4096;

void giveTerminalAway() {
  mouseOff();
  stopPainter();
}

// Mirror of giveTerminalAway: the painter comes first, then raw mode and the mouse. mouseInit
// starts a fresh mouse state, and keys left over from the program are dropped so that they do not
// work SETUP's menus.
void takeTerminalBack() {
  startPainter();
  consoleEnterRaw();
  mouseInit();
  discardLocalKeys();
}

// Reads the child's output until it closes it.
void collect(int fd, std::string& out) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    // Trimming waits until more than 8192 bytes are held, then cuts to the last 4096, so a long
    // output is not shifted on every read.
    if (out.size() > 2 * kOutputKept) out.erase(0, out.size() - kOutputKept);
  }
  if (out.size() > kOutputKept) out.erase(0, out.size() - kOutputKept);
}

}  // namespace

// Splits on white space only; quotes have no meaning, and an empty line gives no arguments.
std::vector<std::string> commandWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string execErrorText(int dosError) {
  switch (dosError) {
    case 2: return " File not found";
    case 3: return " Path not found";
    case 5: return " Access denied";
    case 6: return " Invalid handle";
    case 8: return " Not enough memory";
    default: return {};
  }
}

ProgramRun runProgram(const std::string& exeName, const std::vector<std::string>& args, ProgramTerminal terminal) {
  ProgramRun run;
  std::string name = installedName(exeName);
  // When nothing matches, the plain name is still tried, so that exec itself supplies the error.
  std::string found = findNoCase(".", name);
  std::string path = "./" + (found.empty() ? name : found);
  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> copies = args;
  // execv wants writable char pointers, hence the copies. The pointers lead into `path` and
  // `copies`, which must not change from here on.
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  // Both pipes are made before the terminal is given away, so these early returns have nothing to
  // restore.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    run.dosError = dosErrorFromErrno(errno);
    return run;
  }
  int output[2] = {-1, -1};
  if (terminal == ProgramTerminal::Apart && ::pipe2(output, O_CLOEXEC) != 0) {
    run.dosError = dosErrorFromErrno(errno);
    ::close(report[0]);
    ::close(report[1]);
    return run;
  }
  if (terminal == ProgramTerminal::Shared) giveTerminalAway();

  pid_t pid = ::fork();
  if (pid == 0) {
    if (terminal == ProgramTerminal::Apart) {
      // Reading from /dev/null ends at once, so the program cannot wait for keys. The descriptors
      // made by dup2 do not carry close-on-exec and survive the exec.
      int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, 0);
      ::dup2(output[1], 1);
      ::dup2(output[1], 2);
    }
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::execv(path.c_str(), argv.data());
    // Reached only when exec failed. _exit skips the exit handlers and the stdio buffers inherited
    // from SETUP, which would otherwise be flushed twice.
    int err = errno;
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  // Kept before the close calls below, which may change errno.
  int forkErrno = errno;
  ::close(report[1]);
  // SETUP's own write ends must be closed, or the reads below would never see the end of the pipe.
  if (output[1] >= 0) ::close(output[1]);
  if (pid < 0) {
    run.dosError = dosErrorFromErrno(forkErrno);
    ::close(report[0]);
    if (output[0] >= 0) ::close(output[0]);
    if (terminal == ProgramTerminal::Shared) takeTerminalBack();
    return run;
  }
  // While the program has the terminal, its keys are its own: SETUP lets Ctrl-C and Ctrl-\ pass.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);

  if (output[0] >= 0) {
    // Drained before waitpid: a child that fills the pipe blocks until someone reads, and both
    // sides would wait forever.
    collect(output[0], run.output);
    ::close(output[0]);
  }
  int childErr = 0;
  ssize_t n;
  do {
    // Reads 0 bytes once a successful exec has closed the pipe, or a whole int when exec failed.
    n = ::read(report[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  // A child whose exec failed is waited for too, so no zombie remains.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  if (terminal == ProgramTerminal::Shared) takeTerminalBack();

  if (n == static_cast<ssize_t>(sizeof childErr)) {
    run.dosError = dosErrorFromErrno(childErr);
    return run;
  }
  run.started = true;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace vt::setup
