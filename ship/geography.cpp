/*
 * Works out where a keypad move leads and how the ship settles there, and steers the auto-pilot.
 * planMove() only names a target cell, a sector change and a rule; resolveMove() applies that rule
 * with the caller's occupancy functions, which must already describe the destination sector.
 * Between the two, the caller adds the sector change and normalises it with sectorWrap(). A step
 * over the east or west edge changes the sector by 1, over the north or south edge by 10.
 */
#include "ship/geography.h"

#include "ship/console_geometry.h"

namespace vt {

// The plan is written only on success; on false the caller's object keeps its contents.
bool planMove(char key, int cell, MovePlan* plan) {
  if (!validCell(cell)) return false;
  const int col = cell % 12;  // 1 = west edge, 0 = east edge
  MovePlan p;
  auto inside = [&](int target, MoveRule rule) { p = {0, target, rule}; };
  auto leave = [&](int change, int target, MoveRule rule) { p = {change, target, rule}; };
  switch (key) {
    case '6':
      // East of cell 12 lies cell 1 of the next sector.
      if (col != 0) inside(cell + 1, MoveRule::Blocked);
      else leave(+1, cell - 11, MoveRule::BlockedElseSlide);
      break;
    case '4':
      if (col != 1) inside(cell - 1, MoveRule::Blocked);
      else leave(-1, cell + 11, MoveRule::Slide);
      break;
    case '8':
      // Cell 17 moves up to 5 in the same sector, while cell 5 leaves the top row for cell 41, ten
      // sectors back.
      if (cell >= 13) inside(cell - 12, col != 0 ? MoveRule::Slide : MoveRule::Blocked);
      else leave(-10, cell + 36, MoveRule::BlockedElseSlide);
      break;
    case '2':
      if (cell <= 36) inside(cell + 12, col != 0 ? MoveRule::Slide : MoveRule::Blocked);
      else leave(+10, cell - 36, MoveRule::BlockedElseSlide);
      break;
    case '7':
      // The west edge is tested before the top row, so cell 1 goes to cell 12 of the previous
      // sector.
      if (col == 1) leave(-1, cell + 11, MoveRule::BlockedElseSlide);
      else if (cell <= 13) leave(-10, cell + 35, MoveRule::Plain);
      else inside(cell - 13, MoveRule::Blocked);
      break;
    case '1':
      if (col == 1) leave(-1, cell + 11, MoveRule::BlockedElseSlide);
      else if (cell >= 37) leave(+10, cell - 36, MoveRule::BlockedElseSlide);
      else inside(cell + 11, MoveRule::Blocked);
      break;
    case '9':
      if (col == 0 || cell <= 12) {
        if (cell >= 12) leave(-10, cell - 11, MoveRule::BlockedElseSlide);
        else leave(-10, 48 - cell, MoveRule::Plain);
      } else {
        inside(cell - 11, MoveRule::Blocked);
      }
      break;
    case '3':
      if (col == 0 || cell >= 37) {
        if (cell <= 36) leave(+10, cell + 1, MoveRule::BlockedElseSlide);
        else leave(+10, cell - 36, MoveRule::BlockedElseSlide);
      } else {
        inside(cell + 13, MoveRule::Blocked);
      }
      break;
    default:
      return false;
  }
  *plan = p;
  return true;
}

MoveResult resolveMove(const MovePlan& plan, int fromCell, const std::function<bool(int)>& occupied,
                       const std::function<int(int)>& findFree) {
  MoveResult r;
  switch (plan.rule) {
    case MoveRule::Blocked:
      r.obstacleTested = true;
      r.obstacle = occupied(plan.target);
      r.cell = r.obstacle ? fromCell : plan.target;
      break;
    case MoveRule::Slide:
      // obstacleTested stays false, which tells the caller to leave its obstacle flag alone.
      r.cell = findFree(plan.target);
      break;
    case MoveRule::BlockedElseSlide:
      r.obstacleTested = true;
      r.obstacle = occupied(plan.target);
      // The flag is raised even though the ship still moves, to the next free cell.
      r.cell = r.obstacle ? findFree(plan.target) : plan.target;
      break;
    case MoveRule::Plain:
      r.obstacleTested = true;
      r.obstacle = occupied(plan.target);
      r.cell = r.obstacle ? fromCell : plan.target;
      break;
  }
  return r;
}

GalaxySector sectorWrap(GalaxySector p) {
  using console::kGalaxies;
  using console::kSectorsPerGalaxy;
  // Galaxy numbers outside 1..100 (a damaged player record) are brought back into the chain first.
  p.galaxy = ((p.galaxy - 1) % kGalaxies + kGalaxies) % kGalaxies + 1;
  // Sector 53 of galaxy 100 becomes sector 3 of galaxy 1.
  while (p.sector > kSectorsPerGalaxy) {
    p.sector -= kSectorsPerGalaxy;
    p.galaxy = p.galaxy == kGalaxies ? 1 : p.galaxy + 1;
  }
  // Sector 0 of galaxy 1 becomes sector 50 of galaxy 100.
  while (p.sector < 1) {
    p.sector += kSectorsPerGalaxy;
    p.galaxy = p.galaxy == 1 ? kGalaxies : p.galaxy - 1;
  }
  return p;
}

Steering steer(int galaxy, int sector, double destGalaxy, double destSector, char heading) {
  Steering s{heading, false};
  if (galaxy != destGalaxy) {
    s.heading = galaxy > destGalaxy ? '8' : '2';
    return s;
  }
  // On arrival none of the comparisons below holds, so the given heading is kept.
  if (sector == destSector) s.arrived = true;
  // Rows are taken only while more than ten sectors remain. From 5 to 27 the heading is '2' at 5
  // and 15, then '6' from 25 on.
  if (destSector + 10 < sector) s.heading = '8';
  else if (sector > destSector) s.heading = '4';
  else if (sector + 10 < destSector) s.heading = '2';
  else if (sector < destSector) s.heading = '6';
  return s;
}

uint8_t headingGlyph(char heading) {
  switch (heading) {
    case '6': return '>';
    case '4': return '<';
    case '8': return '^';
    case '2': return 'v';
    case '1': return 192;
    case '3': return 217;
    case '7': return 169;
    case '9': return 170;
    default: return 0;
  }
}

}  // namespace vt
