// Reading a universe back from the files of a game directory, for checks and the census.
#pragma once

#include <string>

#include "platform/status.h"
#include "worldgen/universe.h"

namespace vt::worldgen {

// Loads Galaxy.dta, Galaxies.dta and the records of kinds 1 to 7 (as many as the .dta holds) from the
// game directory of the process Env. Kind-8 cells are counted into blackHoles.
Status readUniverse(Universe* u);

}  // namespace vt::worldgen
