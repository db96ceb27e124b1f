// A Waiter for tests on the fake clock of TestEnv: descriptors that are ready are reported at once;
// otherwise the clock jumps to the end of the wait, or to the next scheduled action, which runs then
// (a key typed by the caller or the sysop, a hang-up). Waits that would last a simulated day fail.
#pragma once

#include <functional>
#include <map>

#include "platform/waiter.h"
#include "support/test_env.h"

namespace vt::testing {

class ClockWaiter : public Waiter {
 public:
  explicit ClockWaiter(TestEnv& env);  // installs itself
  ~ClockWaiter() override;

  // Runs `action` once the fake clock reaches `ms` after now.
  void after(int64_t ms, std::function<void()> action);
  // Types keys one by one, the first after `firstMs`, then every `gapMs`: local keyboard bytes.
  void typeLocal(std::string keys, int64_t firstMs = 100, int64_t gapMs = 150);
  // Calls `write` with each key one by one (e.g. a write to the caller's end of a link).
  void typeWith(std::string keys, std::function<void(char)> write, int64_t firstMs = 100, int64_t gapMs = 150);

  int waitReady(pollfd* fds, nfds_t count, int timeoutMs) override;

  int wakeups() const { return wakeups_; }
  int64_t simulatedMs() const { return simulated_; }

 private:
  TestEnv& env_;
  std::multimap<int64_t, std::function<void()>> actions_;  // by monotonic ms
  int wakeups_ = 0;
  int64_t simulated_ = 0;
};

}  // namespace vt::testing
