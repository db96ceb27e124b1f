// The terminal description vt4471.EMU: one 88-byte record, read at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_context.h"

namespace vt {

constexpr uint8_t kFirstPlaceholder = 224;
constexpr uint8_t kSecondPlaceholder = 225;

TerminalEmulation decodeEmulation(const uint8_t* record);
// Writes all 88 bytes; `description` fills the free text at the start (up to 20 characters).
void encodeEmulation(const TerminalEmulation& e, uint8_t* record, std::string_view description = {});

// The description of an ANSI (X3.64) terminal that the game ships.
TerminalEmulation ansiEmulation();

// A template cut at its two placeholders. A missing placeholder leaves the parts after it empty.
struct TemplateParts {
  std::string before, between, after;  // `after` holds at most 5 characters
  bool hasFirst = false, hasSecond = false;
};
TemplateParts splitTemplate(std::string_view text);

}  // namespace vt
