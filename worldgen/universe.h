// A universe in memory, as Worldgen makes it before it is written: the 100 galaxy blocks, their
// names, and the records of kinds 1 to 7 (record n of a kind at index n - 1).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "store/galaxy_map.h"
#include "store/object_record.h"

namespace vt::worldgen {

struct Universe {
  std::string headerLine;                    // first line of Galaxies.dta; names no galaxy
  std::vector<std::string> galaxyNames;      // galaxy g at index g - 1
  std::vector<GalaxyCells> galaxies;         // galaxy g at index g - 1
  std::array<std::vector<ObjectRecord>, 5> objects;  // kinds 1..4 (index 0 unused)
  std::array<std::vector<DeviceRecord>, 8> devices;  // kinds 5..7 (indexes 0..4 unused)
  int blackHoles = 0;                        // kind 8 lives only in the map

  Universe() : galaxies(kGalaxies) {}

  MapCell& cell(int galaxy, int sector, int cell) {
    return galaxies[galaxy - 1][(sector - 1) * kCellsPerSector + (cell - 1)];
  }
  const MapCell& cell(int galaxy, int sector, int c) const {
    return galaxies[galaxy - 1][(sector - 1) * kCellsPerSector + (c - 1)];
  }
  // Number of records of a kind 1..7.
  std::size_t count(ObjectKind kind) const;
};

// Where an object stands.
struct Place {
  int galaxy = 0, sector = 0, cell = 0;
};

}  // namespace vt::worldgen
