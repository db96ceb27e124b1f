// Making a universe in memory. Every random draw comes from the process Env, so seeding the Env first
// makes the same universe again.
#pragma once

#include <functional>
#include <string>

#include "worldgen/universe.h"

namespace vt::worldgen {

// Called after each galaxy is stocked, with its number (1..100).
using GalaxyProgress = std::function<void(int galaxy)>;

// The whole universe: names, 100 stocked galaxies and the three Prime Objectives. `headerLine` becomes
// the first line of Galaxies.dta.
Universe generateUniverse(const std::string& headerLine, const GalaxyProgress& progress = {});

}  // namespace vt::worldgen
