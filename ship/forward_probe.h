// The forward scan's probe table: which screen cells around the ship's glyph are read, in which order,
// for each heading, and which position code a find is shown under.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vt {

// Where an object stands from the bow: 8 ahead, 7 ahead-left, 9 ahead-right; 2, 1, 3 two cells ahead.
using PositionCode = int;

struct Probe {
  int dx, dy;       // grid columns east, rows south of the ship
  int cellOffset;   // the same step in cell numbers
  PositionCode code;
};

// The probes of a heading in the order they are read; empty for a value that is not a heading.
std::span<const Probe> probesFor(char heading);

// True for the seven icon characters the scan recognises (black holes draw a blank and never match).
bool isScanIcon(uint8_t ch);

struct ProbeHit {
  int cell;          // ship's cell plus the probe's offset
  PositionCode code;
  uint8_t icon;
};
// Reads the screen at the probe points of the heading around the ship's cell (radar column and row) and
// returns the first probe that shows an icon.
std::optional<ProbeHit> probeAhead(char heading, int shipCell,
                                   const std::function<uint8_t(int column, int row)>& charAt);

// Section numbers in a picture file: draw section code + 12 * block, erase section three further on.
int drawSection(PositionCode code, int block);
int eraseSection(PositionCode code, int block);
// Block of a ship class in Ship.ans (classes 1, 2, 5, 4, 6, 3 in that order); 0 for other values.
int shipClassBlock(int shipClass);
// Block of a planet: large worlds (strength above 50000) have their own.
int planetBlock(uint16_t strength);

}  // namespace vt
