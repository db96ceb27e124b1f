#include <gtest/gtest.h>

#include <signal.h>

#include "platform/hangup_signals.h"

namespace vt {
namespace {

TEST(HangUpSignals, HangUpAndTerminateSetTheFlagAndBrokenPipesAreIgnored) {
  installHangupSignals();
  for (int sig : {SIGHUP, SIGTERM}) {
    resetHangupSignals();
    EXPECT_FALSE(hangupSignalled());
    ::raise(sig);
    EXPECT_TRUE(hangupSignalled()) << sig;
  }
  resetHangupSignals();
  ::raise(SIGPIPE);  // would end the process if not ignored
  EXPECT_FALSE(hangupSignalled());
}

}  // namespace
}  // namespace vt
