// The sysop's local screen shows what the caller sees: every character sent to the caller is also
// handed here, one at a time. A small ANSI interpreter draws it into the local screen memory and plays
// ANSI music on the speaker. Bytes may arrive split anywhere; a sequence simply continues with the next
// character. It never fails: what it does not know it drops, and the cursor stays inside the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

enum class RenderState { Normal, EscapeSeen, InSequence };

struct RendererState {
  RenderState state = RenderState::Normal;
  std::string sequenceText;  // parameters of the current sequence, or the music string; at most 255
  bool musicMode = false;
  uint8_t savedColumn = 1, savedRow = 1;
};

RendererState& rendererState();
// Start of a run: normal state, music off, nothing collected.
void resetRenderer();
void renderChar(uint8_t ch);
void renderText(std::string_view text);

// Plays an ANSI music string such as "MFT64L32O3CDA" (already collected, without ESC [).
void playMusicString(std::string_view music);

// Reads and removes one number from the front of a parameter text: a leading non-digit is dropped as
// the separator, then the run of digits is the number; an empty run reads as 0.
int takeNumber(std::string& text);

}  // namespace vt
