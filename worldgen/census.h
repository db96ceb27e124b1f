// What a player meets: averages over the sectors of home space (where new players start) and of deep
// space, as the sysop manual reports them.
#pragma once

#include <string>

#include "worldgen/universe.h"

namespace vt::worldgen {

struct SpaceCensus {
  int sectors = 0;
  // Objects per sector on average.
  double ships = 0, traders = 0, patrols = 0, warships = 0, hostileShips = 0;
  double ports = 0, starbases = 0, planets = 0, wildPlanets = 0;
  double mines = 0, probes = 0, seekers = 0, blackHoles = 0;
  // Share of sectors (0..1) holding at least one of these.
  double withTrade = 0;       // a port or a starbase
  double withWarship = 0;     // a ship held by a computer race with more than 200 phasor units
  double withWildPlanet = 0;  // a planet nobody holds
};

struct Census {
  SpaceCensus home, deep;
};

Census takeCensus(const Universe& u);
// Adds b into a, weighted so that averaging over several universes works: a = (a * n + b) / (n + 1).
void averageInto(Census& a, const Census& b, int n);
// A plain-text table of the census, lines ending in CR LF.
std::string censusTable(const Census& c);

}  // namespace vt::worldgen
