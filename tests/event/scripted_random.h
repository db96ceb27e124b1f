// An environment whose random draws come from a script (checked against the range asked for) and,
// once the script is used up, from the seeded generator of the TestEnv beneath it.
#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "platform/env.h"
#include "support/test_env.h"

namespace vt::testing {

class ScriptedRandomEnv : public ForwardingEnv {
 public:
  explicit ScriptedRandomEnv(TestEnv& base) : ForwardingEnv(&base) { setEnv(this); }
  ~ScriptedRandomEnv() override { setEnv(target()); }
  std::deque<uint32_t> draws;
  std::vector<uint32_t> ranges;  // every n asked for, in order

  uint32_t random(uint32_t n) override {
    ranges.push_back(n);
    if (draws.empty()) return target()->random(n);
    uint32_t v = draws.front();
    draws.pop_front();
    EXPECT_LT(v, n) << "scripted draw out of range";
    return v;
  }
};

}  // namespace vt::testing
