// Which character set the caller's terminal gets. The game speaks code page 437, as BBS terminals do;
// a caller on a UTF-8 terminal (xterm, tmux, most web terminals) gets every byte through the code page
// 437 table instead, and his UTF-8 keys back as code page 437. Unless the command line ("/UTF8",
// "/CP437") or line 16 of the node configuration says which, the door finds out at login.
#pragma once

#include <string_view>

#include "door/door_context.h"

namespace vt {

enum class CharsetChoice { Detect, Cp437, Utf8 };

// "UTF8"/"UTF-8", "CP437"; anything else (a blank line, "AUTO") is Detect.
CharsetChoice charsetChoiceFrom(std::string_view text);

// Sets the caller's link to the choice, finding out first when it is Detect. True when the caller now
// gets UTF-8 (never in a local run).
bool chooseCallerCharset(CharsetChoice choice, DoorContext& ctx);

}  // namespace vt
