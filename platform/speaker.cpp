/*
 * Reports each tone to the listener, then lets its time pass; a rest is a tone of 0 hertz.
 */
#include "platform/speaker.h"

#include <utility>

#include "platform/env.h"
#include "platform/pause.h"

namespace vt {

namespace {
SpeakerListener g_listener;
}

void setSpeakerListener(SpeakerListener listener) { g_listener = std::move(listener); }

void speakerTone(int hertz, int ms) {
  // Negative values become 0 before the listener sees them.
  if (ms < 0) ms = 0;
  if (hertz < 0) hertz = 0;
  if (g_listener) g_listener(hertz, ms);
  if (ms > 0) pauseMs(ms);
}

void speakerRest(int ms) { speakerTone(0, ms); }

}  // namespace vt
