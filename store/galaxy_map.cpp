/*
 * Converts map cells to and from their five-byte disk form, and searches and edits the cells of
 * one galaxy in memory. Sectors and cells are numbered from 1, and most operations check the range
 * before touching the array. Edits stay in the given map until writeGalaxy saves it.
 */
#include "store/galaxy_map.h"

#include "platform/bytes.h"

namespace vt {

void encodeMapCell(const MapCell& c, uint8_t* out) {
  putU16(out, c.RecordNo);
  putU8(out + 2, static_cast<uint8_t>(c.Kind));
  putU8(out + 3, c.Cloaked);
  putI8(out + 4, c.Owner);
}

MapCell decodeMapCell(const uint8_t* in) {
  MapCell c;
  c.RecordNo = getU16(in);
  c.Kind = static_cast<ObjectKind>(getU8(in + 2));
  c.Cloaked = getU8(in + 3);
  c.Owner = getI8(in + 4);
  return c;
}

void encodeGalaxyCells(const GalaxyCells& cells, uint8_t* out) {
  for (int i = 0; i < kCellsPerGalaxy; ++i) encodeMapCell(cells[i], out + i * MapCell::kSize);
}

void decodeGalaxyCells(const uint8_t* in, std::size_t size, GalaxyCells& cells) {
  for (int i = 0; i < kCellsPerGalaxy; ++i) {
    std::size_t at = i * MapCell::kSize;
    // With size 12, cells 0 and 1 decode whole, while cell 2 starts at byte 10 and gets only two
    // bytes: its RecordNo is replaced and its other fields stay.
    if (at + MapCell::kSize > size) {
      // A block cut mid-cell: the bytes that arrived still land in their cell, as a block read would.
      if (at < size) {
        uint8_t raw[MapCell::kSize];
        encodeMapCell(cells[i], raw);
        for (std::size_t b = 0; at + b < size; ++b) raw[b] = in[at + b];
        cells[i] = decodeMapCell(raw);
      }
      break;
    }
    cells[i] = decodeMapCell(in + at);
  }
}

bool isCellEmpty(const MapCell& c) { return c.RecordNo == 0 || c.Kind == ObjectKind::None; }

bool isCellOccupied(int sector, int cell, const GalaxyMap& map) {
  if (!validCell(sector, cell)) return false;
  const MapCell& c = map.at(sector, cell);
  int k = toInt(c.Kind);
  // A kind 8 cell with a record is not occupied here, yet isCellEmpty does not call it empty
  // either, so it lets movement through but is never overwritten by placeInMap.
  return k >= 1 && k <= 7 && c.RecordNo > 0;
}

int placeInMap(ObjectKind kind, int32_t recordNo, uint8_t cloaked, OwnerCode owner, int sector, int cell,
               GalaxyMap& map) {
  if (!validSector(sector)) return 0;
  if (cell < 1 || cell > kCellsPerSector) cell = 1;
  int c = cell;
  // Three passes over the sector at most, as the placement has always searched.
  for (int steps = 0; steps < 3 * kCellsPerSector; ++steps) {
    if (isCellEmpty(map.at(sector, c))) break;
    c = c == kCellsPerSector ? 1 : c + 1;
  }
  // The loop also ends when its steps run out, back on the starting cell, so the cell must be
  // tested again.
  if (!isCellEmpty(map.at(sector, c))) return 0;  // a full sector
  MapCell& target = map.at(sector, c);
  // Only 16 bits are stored, so recordNo must lie in 1..65535; a stored 0 would make the cell
  // count as empty.
  target.RecordNo = static_cast<uint16_t>(recordNo);
  target.Kind = kind;
  target.Cloaked = cloaked;
  target.Owner = owner;
  return c;
}

void clearCell(int sector, int cell, GalaxyMap& map) {
  if (!validCell(sector, cell)) return;
  map.at(sector, cell) = MapCell{};
}

uint8_t findCell(int sector, ObjectKind kind, int32_t recordNo, const GalaxyMap& map) {
  if (!validSector(sector) || recordNo < 0 || recordNo > 0xFFFF) return 0;
  for (int c = 1; c <= kCellsPerSector; ++c) {
    const MapCell& m = map.at(sector, c);
    if (m.Kind == kind && m.RecordNo == recordNo) return static_cast<uint8_t>(c);
  }
  return 0;
}

int findFreePositionIn(int sector, int start, const GalaxyMap& map) {
  if (!validSector(sector)) return start;
  int c = (start < 1 || start > kCellsPerSector) ? 1 : start;
  for (int steps = 0; steps < 2 * kCellsPerSector && isCellOccupied(sector, c, map); ++steps)
    c = c == kCellsPerSector ? 1 : c + 1;
  // If all 48 cells are occupied this is the starting cell, still occupied, so callers that need a
  // free one must check.
  return c;
}

void disableCloakingInSector(int sector, GalaxyMap& map) {
  if (!validSector(sector)) return;
  for (int c = 1; c <= kCellsPerSector; ++c) {
    MapCell& m = map.at(sector, c);
    // Owner codes of -7 and below keep their cloak.
    if (m.Owner >= -6 && m.Kind == ObjectKind::Ship) m.Cloaked = 0;
  }
}

}  // namespace vt
