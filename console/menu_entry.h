// One entry of a menu: "[" and "]" in bright red around the key in bright white, then the text.
#pragma once

#include <string_view>

#include "door/door_context.h"

namespace vt {

void menuEntry(std::string_view key, std::string_view text, int colour, DoorContext& ctx);

}  // namespace vt
