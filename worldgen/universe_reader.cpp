/*
 * Rebuilds a universe in memory from its files: the galaxy names, then the map, then the records
 * of kinds 1 to 7. The first failed read ends the load with that status, leaving the caller's
 * universe partly filled.
 */
#include "worldgen/universe_reader.h"

#include <vector>

#include "platform/dos_text.h"
#include "store/object_store.h"

namespace vt::worldgen {

namespace {

Status readBytes(const std::string& name, std::string* bytes) { return readWholeFile(name, bytes); }

}  // namespace

Status readUniverse(Universe* u) {
  *u = Universe{};
  std::vector<std::string> lines;
  if (Status s = readTextLines("Galaxies.dta", &lines); !s) return s;
  // The check keeps begin() + 1 valid; three lines give a header and two names.
  if (!lines.empty()) {
    u->headerLine = lines[0];
    u->galaxyNames.assign(lines.begin() + 1, lines.end());
  }
  std::string map;
  if (Status s = readBytes("Galaxy.dta", &map); !s) return s;
  for (int g = 0; g < kGalaxies; ++g) {
    std::size_t at = static_cast<std::size_t>(g) * kGalaxyBlockSize;
    // A short map is no error: galaxies past its end keep their default cells.
    if (at >= map.size()) break;
    decodeGalaxyCells(reinterpret_cast<const uint8_t*>(map.data()) + at,
                      std::min(kGalaxyBlockSize, map.size() - at), u->galaxies[g]);
    for (const MapCell& c : u->galaxies[g])
      if (c.Kind == ObjectKind::BlakHole) ++u->blackHoles;
  }
  for (int k = 1; k <= 7; ++k) {
    ObjectKind kind = static_cast<ObjectKind>(k);
    std::string bytes;
    if (Status s = readBytes(kindFileName(kind, "dta"), &bytes); !s) return s;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (k <= 4) {
      // A tail shorter than kSize is dropped, so 2 * kSize + 1 bytes give two records.
      for (std::size_t at = 0; at + ObjectRecord::kSize <= bytes.size(); at += ObjectRecord::kSize)
        u->objects[k].push_back(decodeObjectRecord(p + at));
    } else {
      for (std::size_t at = 0; at + DeviceRecord::kSize <= bytes.size(); at += DeviceRecord::kSize)
        u->devices[k].push_back(decodeDeviceRecord(p + at));
    }
  }
  return {};
}

}  // namespace vt::worldgen
