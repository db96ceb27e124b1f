// Run state of the key waits, and the timing they keep.
#pragma once

#include <string>

namespace vt {

// Waits inside a key sequence (ESC [ A from the caller, 0 and a scan code from the keyboard).
constexpr int kSequenceGapMs = 2;

// Background events act only while the clock's hundredths are below 5, so a wait aboard the ship
// wakes for passes only in the first 50 ms of each second, one pass every kBackgroundPassMs: five
// passes a second (hundredths 0 to 4), of which three fall in the shield-drain window (below 3). An
// idle player aboard therefore sees about 5 x 0.2 = 1 hostile shot or approach a second while the
// enemy qualifies, and loses a shield unit with a chance of about 1 - 0.9^3 = 27% a second.
constexpr int kBackgroundPassMs = 10;
constexpr int kBackgroundWindowHundredths = 5;

struct InputState {
  std::string minuteStamp;  // the clock text the menu wait last saw
};

InputState& inputState();
void resetInputState();

}  // namespace vt
