// A remote caller for unit tests of the key waits and prompts: a socketpair whose far end the test
// writes to and reads from, installed as the run's link, with a DoorContext for a remote run, a
// scripted local keyboard and the fake clock driving every wait. Everything is reset afterwards.
#pragma once

#include <string>

#include "door/door_context.h"
#include "support/clock_waiter.h"
#include "support/test_env.h"

namespace vt::testing {

class LinkFixture {
 public:
  enum class Kind { Raw, Telnet, Local };
  explicit LinkFixture(Kind kind = Kind::Raw);
  ~LinkFixture();

  DoorContext ctx;
  TestEnv env;
  ClockWaiter waiter{env};

  // The caller's end (-1 in a local run).
  int callerFd() const { return callerFd_; }
  void callerWrites(std::string_view bytes) const;
  // Everything the door has sent so far (after a flush).
  std::string callerReads();
  void callerHangsUp();
  // Types keys on the caller's terminal, paced on the fake clock.
  void callerTypes(const std::string& keys, int64_t firstMs = 100, int64_t gapMs = 150);

 private:
  int callerFd_ = -1;
  int doorFd_ = -1;
};

}  // namespace vt::testing
