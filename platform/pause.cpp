/*
 * One process-wide hook runs before each sleep.
 */
#include "platform/pause.h"

#include "platform/env.h"

namespace vt {

namespace {
PauseFlush g_flush = nullptr;
}

void setPauseFlush(PauseFlush flush) { g_flush = flush; }

void pauseMs(int ms) {
  // Flushes even when ms is zero or negative.
  if (g_flush) g_flush();
  env().sleepMs(ms);
}

}  // namespace vt
