/*
 * Finds room for new objects by listing a sector's empty cells and drawing one, moving on to the
 * next sector while none is free.
 */
#include "worldgen/placement.h"

#include "worldgen/dice.h"

namespace vt::worldgen {

int randomFreeCell(const Universe& u, int galaxy, int sector) {
  int free[kCellsPerSector];
  int n = 0;
  for (int c = 1; c <= kCellsPerSector; ++c)
    if (isCellEmpty(u.cell(galaxy, sector, c))) free[n++] = c;
  return n == 0 ? 0 : free[between(0, n - 1)];
}

Place placeObject(Universe& u, int galaxy, int sector, ObjectKind kind, uint16_t recordNo, OwnerCode owner) {
  for (int tried = 0; tried < kSectors; ++tried) {
    // Counts from 0 to wrap: sector 49 with tried at 3 gives 51 % 50 + 1 = 2.
    int s = (sector - 1 + tried) % kSectors + 1;
    int c = randomFreeCell(u, galaxy, s);
    if (c == 0) continue;
    MapCell& cell = u.cell(galaxy, s, c);
    cell.RecordNo = recordNo;
    cell.Kind = kind;
    cell.Cloaked = 0;
    cell.Owner = owner;
    return {galaxy, s, c};
  }
  return {};
}

}  // namespace vt::worldgen
