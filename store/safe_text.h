// Text that players typed (aliases, messages) travels to other players' terminals. A control
// character in it (ESC, BEL, form feed, ...) would let one player drive another's terminal, so such
// text is shown only after passing through these filters. Code page 437 characters 128..255 are
// printable on the callers' terminals and are kept.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The text without bytes 0..31 and 127.
std::string printableText(std::string_view text);

// An owner name as ownerName builds it: the game's own colour prefix of a Prime Objective name
// ("ESC[31m") is kept, every control character in the player-written rest is removed.
std::string printableOwnerName(std::string_view name);

}  // namespace vt
