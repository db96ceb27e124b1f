// Inline colour for texts built ahead of sending: the select-graphic-rendition sequence of a PC
// colour pair, as the game's own texts carry it ("ESC[0;1;31m" for bright red on black).
#pragma once

#include <string>

namespace vt {

std::string colourCode(int foreground, int background = 0);

}  // namespace vt
