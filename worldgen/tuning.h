// The numbers that shape a new universe. The sysop manual (Vt4471.DOC, chapter "Worldgen") explains
// them; change both together.
#pragma once

namespace vt::worldgen {

// Where new players start: galaxies 1..50, sectors 1..45 (the fresh-slot values of the player file).
// Objects there are tamer than in the deep space around it.
inline constexpr int kHomeGalaxies = 50;
inline constexpr int kHomeSectors = 45;
inline bool isHomeSpace(int galaxy, int sector) { return galaxy <= kHomeGalaxies && sector <= kHomeSectors; }

// Objects per galaxy: a uniform count between the two bounds.
struct CountRange {
  int lo, hi;
};
inline constexpr CountRange kShipsPerGalaxy{45, 65};
inline constexpr CountRange kPortsPerGalaxy{16, 24};
inline constexpr CountRange kStarbasesPerGalaxy{7, 13};
inline constexpr CountRange kPlanetsPerGalaxy{24, 36};
inline constexpr CountRange kMinesPerGalaxy{8, 16};
inline constexpr CountRange kProbesPerGalaxy{4, 8};
inline constexpr CountRange kSeekersPerGalaxy{4, 8};
// A galaxy holds one black hole with this chance in percent.
inline constexpr int kBlackHoleChance = 25;

// Owners: this share (percent) of ships, ports, starbases and planets belongs to nobody (owner 0,
// which never hunts a player); the rest to the six computer races, about half of it to the galaxy's
// dominant race.
inline constexpr int kUnownedShare = 30;
inline constexpr int kDominantRaceShare = 45;

// Ship roles by space, in percent: a trader carries at most 50 phasor units (unarmed), a patrol 51 to
// 200 (armed, but too weak to fire), a warship more than 200 (fires at a player it closes in on).
struct RoleShares {
  int trader, patrol;  // the rest are warships
};
inline constexpr RoleShares kHomeRoles{72, 26};
inline constexpr RoleShares kDeepRoles{35, 30};

// In home galaxies, seekers lie only in sectors above kHomeSectors.
// Prime Objectives: three planets in three different galaxies of the far half.
inline constexpr int kPrimeObjectives = 3;
inline constexpr int kPrimeFirstGalaxy = 67;
inline constexpr int kPrimeGuardShips = 4;
inline constexpr int kPrimeGuardMines = 2;

// Strength above which a planet cannot be renamed and is drawn as a Prime Objective world.
inline constexpr int kPrimeStrengthFloor = 50001;

}  // namespace vt::worldgen
