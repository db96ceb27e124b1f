// Run state of the key waits, and the timing they keep.
#pragma once

#include <string>

namespace vt {

// Waits inside a key sequence (ESC [ A from the caller, 0 and a scan code from the keyboard).
constexpr int kSequenceGapMs = 2;

struct InputState {
  std::string minuteStamp;  // the clock text the menu wait last saw
};

InputState& inputState();
void resetInputState();

}  // namespace vt
