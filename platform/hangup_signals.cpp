/*
 * Turns signals into two atomic flags and a byte in a pipe, so that a wait on the pipe wakes and
 * its caller can then read the flags. SIGHUP and SIGTERM share one flag, SIGUSR1 has the other,
 * and the one pipe serves all three. The hang-up flag stays set until resetHangupSignals.
 */
#include "platform/hangup_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vt {

namespace {

std::atomic<bool> gHangup{false};
std::atomic<bool> gDump{false};
int gWakePipe[2] = {-1, -1};
// A handler another part of the program installed before these: it still runs.
void (*gEarlierHup)(int) = nullptr;
void (*gEarlierTerm)(int) = nullptr;

void onSignal(int sig) {
  // write() may change errno while the interrupted code is about to test its own value.
  int saved = errno;
  if (sig == SIGUSR1) {
    gDump = true;
  } else {
    gHangup = true;
    void (*earlier)(int) = sig == SIGHUP ? gEarlierHup : gEarlierTerm;
    if (earlier) earlier(sig);
  }
  if (gWakePipe[1] >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(gWakePipe[1], &b, 1);
  }
  errno = saved;
}

}  // namespace

void installHangupSignals() {
  if (gWakePipe[0] >= 0) return;
  // Non-blocking, so a full pipe cannot stall the handler and the drain loops end once it is
  // empty.
  if (::pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked call returns so the caller can notice
  struct sigaction old {};
  auto chained = [](const struct sigaction& a) -> void (*)(int) {
    if (a.sa_flags & SA_SIGINFO) return nullptr;
    // SIG_DFL and SIG_IGN are not callable, and chaining onSignal to itself would recurse without
    // end.
    if (a.sa_handler == SIG_DFL || a.sa_handler == SIG_IGN || a.sa_handler == onSignal) return nullptr;
    return a.sa_handler;
  };
  ::sigaction(SIGHUP, &sa, &old);
  gEarlierHup = chained(old);
  ::sigaction(SIGTERM, &sa, &old);
  gEarlierTerm = chained(old);
  ::sigaction(SIGUSR1, &sa, nullptr);
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  ::sigaction(SIGPIPE, &ign, nullptr);
}

bool hangupSignalled() { return gHangup; }
int hangupWakeFd() { return gWakePipe[0]; }
bool dumpRequested() { return gDump; }

void clearDumpRequest() {
  gDump = false;
  // After a hang-up the byte stays, so waits on the pipe keep returning at once.
  if (gWakePipe[0] >= 0 && !gHangup) {
    char buf[64];
    while (::read(gWakePipe[0], buf, sizeof buf) > 0) {
    }
  }
}

void resetHangupSignals() {
  gHangup = false;
  gDump = false;
  if (gWakePipe[0] >= 0) {
    char buf[64];
    while (::read(gWakePipe[0], buf, sizeof buf) > 0) {
    }
  }
}

}  // namespace vt
