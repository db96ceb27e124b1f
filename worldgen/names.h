// Names of the universe: pronounceable words built from syllables, for galaxies and objects.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vt::worldgen {

// The longest name an object record holds.
inline constexpr std::size_t kObjectNameCapacity = 25;
// Galaxy names are kept short: the game shows them as "The <name> Galaxy" on the console.
inline constexpr std::size_t kGalaxyNameMax = 12;

// One word of `syllables` syllables, capitalised ("Torvani", "Quelax").
std::string makeWord(int syllables);

// 100 distinct galaxy names of two or three syllables, at most kGalaxyNameMax characters each.
std::vector<std::string> makeGalaxyNames(int count);

// A name for an object of the kind (1 ship, 2 port, 3 starbase, 4 planet): a word, sometimes with a
// second word or a numeral, never longer than kObjectNameCapacity.
std::string makeObjectName(int kind);

}  // namespace vt::worldgen
