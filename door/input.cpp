/*
 * Holds the program's one shared InputState, created on first use, and builds KeySets from
 * characters.
 */
#include "door/input.h"

#include "door/input_state.h"

namespace vt {

InputState& inputState() {
  static InputState s;
  return s;
}

void resetInputState() { inputState() = InputState{}; }

KeySet keySet(std::string_view keys) {
  KeySet s;
  for (unsigned char c : keys) s.set(c);
  return s;
}

}  // namespace vt
