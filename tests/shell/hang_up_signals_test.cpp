#include <gtest/gtest.h>

#include <signal.h>

#include "platform/signals.h"

namespace vt {
namespace {

TEST(HangUpSignals, HangUpAndTerminateSetTheFlagAndBrokenPipesAreIgnored) {
  installHangUpSignals();
  for (int sig : {SIGHUP, SIGTERM}) {
    resetHangUpSignal();
    EXPECT_FALSE(hangUpSignalled());
    ::raise(sig);
    EXPECT_TRUE(hangUpSignalled()) << sig;
  }
  resetHangUpSignal();
  ::raise(SIGPIPE);  // would end the process if not ignored
  EXPECT_FALSE(hangUpSignalled());
}

}  // namespace
}  // namespace vt
