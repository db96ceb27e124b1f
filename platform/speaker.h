// The PC speaker. Nothing is audible on Linux; what matters is that a tone or a rest takes its time, so
// a tune blocks the program for as long as it plays. Time passes through env().sleepMs.
#pragma once

#include <functional>

namespace vt {

// A tone of `hertz` for `ms` milliseconds, then silence. A frequency of 0 only waits.
void speakerTone(int hertz, int ms);
// Silence for `ms` milliseconds.
void speakerRest(int ms);

// Sees every tone and rest (hertz 0) before its time passes; tests and the sysop console listen here.
using SpeakerListener = std::function<void(int hertz, int ms)>;
void setSpeakerListener(SpeakerListener listener);

}  // namespace vt
