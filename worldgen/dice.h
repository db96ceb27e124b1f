// Random draws of the universe maker. Every draw goes through the process Env, so one seed given to
// the Env makes the same universe on every machine.
#pragma once

#include <cstdint>

#include "platform/env.h"

namespace vt::worldgen {

// A uniform integer lo..hi (both included); lo when hi < lo.
inline int between(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(env().random(static_cast<uint32_t>(hi - lo + 1)));
}

// True with probability percent / 100.
inline bool chance(int percent) { return static_cast<int>(env().random(100)) < percent; }

}  // namespace vt::worldgen
