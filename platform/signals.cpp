/*
 * Turns SIGHUP and SIGTERM into one flag that the program polls, and has SIGPIPE ignored; the
 * handler does nothing but set the flag.
 */
#include "platform/signals.h"

#include <signal.h>

#include <atomic>

namespace vt {

namespace {
// The one piece of state a signal handler may touch.
std::atomic<bool> g_hangUp{false};
// A handler may interrupt any code, so an atomic built on a hidden lock could deadlock.
static_assert(std::atomic<bool>::is_always_lock_free);

void onHangUpSignal(int) { g_hangUp.store(true, std::memory_order_relaxed); }
}  // namespace

void installHangUpSignals() {
  struct sigaction sa {};
  sa.sa_handler = onHangUpSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

// Relaxed order is enough: no other data is handed over through the flag.
bool hangUpSignalled() { return g_hangUp.load(std::memory_order_relaxed); }

void resetHangUpSignal() { g_hangUp.store(false, std::memory_order_relaxed); }

}  // namespace vt
