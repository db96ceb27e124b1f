// How cells, sectors and galaxies join: the move table of the keypad, the galaxy chain and the
// auto-pilot's steering. Pure functions; the callers hold the map and the screen.
#pragma once

#include <cstdint>
#include <functional>

namespace vt {

// How a move treats its target cell.
enum class MoveRule : uint8_t {
  Blocked,           // occupied: stay and raise the obstacle flag
  Slide,             // first free cell from the target on
  BlockedElseSlide,  // occupancy test (obstacle flag), then the target or the first free cell after it
  Plain,             // target if free, else the same cell number as before (obstacle flag raised)
};

struct MovePlan {
  int sectorChange = 0;  // 0: the ship stays in its sector
  int target = 0;        // cell the rule starts from
  MoveRule rule = MoveRule::Blocked;
};

// The move of keypad digit key ('1'..'9' except '5') from a cell 1..48. Returns false for other keys
// or cells outside 1..48.
bool planMove(char key, int cell, MovePlan* plan);

struct MoveResult {
  int cell = 0;
  bool obstacle = false;
  bool obstacleTested = false;  // false: the rule did not test occupancy, the flag keeps its value
};
// Applies the plan's rule. `occupied` answers for cells of the sector the ship ends in; `findFree` is
// the first free cell from a start cell on.
MoveResult resolveMove(const MovePlan& plan, int fromCell, const std::function<bool(int)>& occupied,
                       const std::function<int(int)>& findFree);

struct GalaxySector {
  int galaxy = 1;
  int sector = 1;
  bool operator==(const GalaxySector&) const = default;
};
// Sector numbers past 50 continue in the next galaxy, 0 and below in the previous one; galaxy 100 is
// followed by galaxy 1.
GalaxySector sectorWrap(GalaxySector place);

// One auto-pilot steering decision.
struct Steering {
  char heading = '6';
  bool arrived = false;
};
// Galaxies are counted up or down directly (the chain's wrap is never used); inside the destination
// galaxy, rows of sectors first, then columns.
Steering steer(int galaxy, int sector, double destGalaxy, double destSector, char heading);

// The heading glyph drawn at the ship's cell, 0 for a value that is not a keypad heading.
uint8_t headingGlyph(char heading);

}  // namespace vt
