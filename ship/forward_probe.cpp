/*
 * Turns a heading and a ship cell into the first object icon found around the bow, and turns the
 * resulting position code into picture section numbers. probeAhead() walks the table that
 * probesFor() selects, reading characters through the caller's function, so it holds no screen or
 * map state itself. The code in its hit is what drawSection() and eraseSection() expect, with a
 * block from shipClassBlock() or planetBlock().
 */
#include "ship/forward_probe.h"

#include "ship/console_geometry.h"

namespace vt {

namespace {
// In every table cellOffset equals dx + 12 * dy, for instance 1 - 12 = -11. Nearer cells precede
// those two steps away, so a near object hides a far one.
constexpr Probe kEast[] = {{1, 0, 1, 8}, {1, -1, -11, 7}, {1, 1, 13, 9}, {2, 0, 2, 2}, {2, -1, -10, 1}, {2, 1, 14, 3}};
constexpr Probe kWest[] = {{-1, 0, -1, 8}, {-1, 1, 11, 7}, {-1, -1, -13, 9}, {-2, 0, -2, 2}, {-2, 1, 10, 1}, {-2, -1, -14, 3}};
constexpr Probe kSouth[] = {{0, 1, 12, 8}, {1, 1, 13, 7}, {-1, 1, 11, 9}, {0, 2, 24, 2}};
constexpr Probe kNorth[] = {{0, -1, -12, 8}, {-1, -1, -13, 7}, {1, -1, -11, 9}, {0, -2, -24, 2}};
constexpr Probe kSouthEast[] = {{1, 1, 13, 8}, {1, 0, 1, 7}, {0, 1, 12, 9}, {2, 2, 26, 2}};
constexpr Probe kSouthWest[] = {{-1, 1, 11, 8}, {0, 1, 12, 7}, {-1, 0, -1, 9}, {-2, 2, 22, 2}};
constexpr Probe kNorthEast[] = {{1, -1, -11, 8}, {0, -1, -12, 7}, {1, 0, 1, 9}, {2, -2, -22, 2}};
constexpr Probe kNorthWest[] = {{-1, -1, -13, 8}, {-1, 0, -1, 7}, {0, -1, -12, 9}, {-2, -2, -26, 2}};
}  // namespace

std::span<const Probe> probesFor(char heading) {
  switch (heading) {
    case '6': return kEast;
    case '4': return kWest;
    case '2': return kSouth;
    case '8': return kNorth;
    case '3': return kSouthEast;
    case '1': return kSouthWest;
    case '9': return kNorthEast;
    case '7': return kNorthWest;
    default: return {};
  }
}

bool isScanIcon(uint8_t ch) {
  switch (ch) {
    case 28: case 29: case 37: case 236: case 246: case 249: case 253: return true;
    default: return false;
  }
}

std::optional<ProbeHit> probeAhead(char heading, int shipCell,
                                   const std::function<uint8_t(int column, int row)>& charAt) {
  if (!validCell(shipCell)) return std::nullopt;
  const int x = radarColumn(shipCell), y = radarRow(shipCell);
  for (const Probe& p : probesFor(heading)) {
    const uint8_t ch = charAt(x + p.dx, y + p.dy);
    // A probe that leaves the grid reads the border or other console text; an icon character there
    // (the radar title's "%" never lies on a probe point, but a damaged screen might) is not an object.
    const int col = x + p.dx - console::kRadarLeft, row = y + p.dy - console::kRadarTop;
    const bool onGrid = col >= 0 && col < console::kSectorWidth && row >= 0 && row < console::kSectorHeight;
    // The offset is only meaningful on the grid: east of cell 12 it would give 13, the west end of
    // the next row.
    if (onGrid && isScanIcon(ch)) return ProbeHit{shipCell + p.cellOffset, p.code, ch};
  }
  return std::nullopt;
}

// Code 8 in block 1 is drawn by section 20 and erased by section 23.
int drawSection(PositionCode code, int block) { return code + 12 * block; }
int eraseSection(PositionCode code, int block) { return code + 3 + 12 * block; }

int shipClassBlock(int shipClass) {
  switch (shipClass) {
    case 1: return 0;
    case 2: return 1;
    case 5: return 2;
    case 4: return 3;
    case 6: return 4;
    case 3: return 5;
    default: return 0;
  }
}

int planetBlock(uint16_t strength) { return strength > 50000 ? 1 : 0; }

}  // namespace vt
