// Whether the game directory holds a universe the programs may play on. A half-finished reset or a
// damaged file is refused with a reason for the sysop, instead of being played on: a missing galaxy map
// would seat players on an empty map, a short one would copy one galaxy's objects into the next, and a
// short player file would turn every returning player into a new one.
#pragma once

#include <string>

namespace vt {

// True when the universe is whole; otherwise false with the reason in *why (one line naming the file).
bool universeIsPlayable(std::string* why);

}  // namespace vt
