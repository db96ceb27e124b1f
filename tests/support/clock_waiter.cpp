/*
 * Replaces real waiting with jumps of the fake clock. Scheduled actions are kept sorted by due
 * time, and each wait polls the descriptors first, then runs at most one due action or skips to
 * its timeout.
 */
#include "support/clock_waiter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/local_keyboard.h"

namespace vt::testing {

namespace {
constexpr int64_t kGiveUpMs = 24LL * 3600 * 1000;
}

ClockWaiter::ClockWaiter(TestEnv& env) : env_(env) { setWaiter(this); }
ClockWaiter::~ClockWaiter() { setWaiter(nullptr); }

void ClockWaiter::after(int64_t ms, std::function<void()> action) {
  actions_.emplace(env_.monotonicMs() + ms, std::move(action));
}

void ClockWaiter::typeLocal(std::string keys, int64_t firstMs, int64_t gapMs) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    char c = keys[i];
    after(firstMs + static_cast<int64_t>(i) * gapMs, [c] { feedLocalKeys(std::string(1, c)); });
  }
}

void ClockWaiter::typeWith(std::string keys, std::function<void(char)> write, int64_t firstMs, int64_t gapMs) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    char c = keys[i];
    after(firstMs + static_cast<int64_t>(i) * gapMs, [c, write] { write(c); });
  }
}

int ClockWaiter::waitReady(pollfd* fds, nfds_t count, int timeoutMs) {
  ++wakeups_;
  int ready = ::poll(fds, count, 0);
  if (ready != 0) return ready;
  int64_t now = env_.monotonicMs();
  int64_t deadline = timeoutMs < 0 ? INT64_MAX : now + timeoutMs;
  if (!actions_.empty() && actions_.begin()->first <= deadline) {
    auto it = actions_.begin();
    // An action that is already overdue runs at the present time, since the clock must not go
    // back.
    int64_t at = std::max(it->first, now);
    auto action = std::move(it->second);
    // The entry is removed before it runs, so the action may itself schedule others.
    actions_.erase(it);
    env_.advanceMs(at - now);
    simulated_ += at - now;
    action();
    // Let the kernel deliver what the action wrote before looking again.
    return ::poll(fds, count, 50);
  }
  // Throwing breaks out of the caller's wait loop, which a recorded test failure alone would not
  // end.
  if (timeoutMs < 0 || simulated_ + timeoutMs > kGiveUpMs) {
    ADD_FAILURE() << "a wait would never end";
    throw std::runtime_error("endless wait");
  }
  env_.advanceMs(timeoutMs);
  simulated_ += timeoutMs;
  return 0;
}

}  // namespace vt::testing
