// Galaxy.dta: 100 blocks of 12000 bytes, read and written one block at a time under the file's lock.
// A write merges the block cell by cell with what other nodes saved since this node read it
// (store_merge.cpp), so moving one ship never erases another node's ship.
#include <memory>
#include <vector>

#include "platform/env.h"
#include "platform/fatal.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_merge.h"

namespace vt {

namespace {
constexpr const char* kGalaxyFile = "Galaxy.dta";

void check(const Status& s) {
  if (!s.ok()) stopWithRuntimeError(s);
}

bool validGalaxy(int g) { return g >= 1 && g <= kGalaxies; }

// Decodes galaxy g of the file into `cells`. A file cut short is a damaged universe: carrying on would
// keep another galaxy's cells under this number, so it stops the program like a refused read.
void readBlock(File& f, int g, GalaxyCells& cells) {
  std::vector<uint8_t> buf(kGalaxyBlockSize);
  std::size_t got = 0;
  check(f.readAt(static_cast<uint64_t>(g - 1) * kGalaxyBlockSize, buf.data(), buf.size(), &got));
  if (got != buf.size()) check(Status::error(kDiskReadError, "read", kGalaxyFile));
  decodeGalaxyCells(buf.data(), got, cells);
}

// Opens the map file; false when there is none (nothing to read or write), stops on any other error.
bool openMap(const OpenOptions& o, std::unique_ptr<File>* f) {
  Status s = env().openFile(kGalaxyFile, o, f);
  if (s.code == kFileNotFound) return false;
  check(s);
  return true;
}
}  // namespace

void readGalaxy(int g, GalaxyMap& map) {
  if (!validGalaxy(g)) return;
  std::unique_ptr<File> f;
  if (!openMap({.lock = LockMode::Shared}, &f)) return;
  map.GalaxyNo = g;
  readBlock(*f, g, map.cells);
  map.base = map.cells;
  map.hasBase = true;
}

void writeGalaxy(GalaxyMap& map) {
  if (!validGalaxy(map.GalaxyNo)) return;
  std::unique_ptr<File> f;
  if (!openMap({.write = true, .lock = lastWriterWins() ? LockMode::None : LockMode::Exclusive}, &f)) return;
  GalaxyCells result = map.cells;
  if (map.hasBase && !lastWriterWins()) {
    GalaxyCells theirs = map.base;
    readBlock(*f, map.GalaxyNo, theirs);
    result = mergeGalaxyCells(map.base, map.cells, theirs);
  }
  std::vector<uint8_t> buf(kGalaxyBlockSize);
  encodeGalaxyCells(result, buf.data());
  check(f->writeAt(static_cast<uint64_t>(map.GalaxyNo - 1) * kGalaxyBlockSize, buf.data(), buf.size()));
  map.cells = result;
  map.base = result;
  map.hasBase = true;
}

int placeAndSave(ObjectKind kind, int32_t recordNo, uint8_t cloaked, OwnerCode owner, int sector, int cell,
                 GalaxyMap& map) {
  int placed = placeInMap(kind, recordNo, cloaked, owner, sector, cell, map);
  writeGalaxy(map);
  if (placed != 0) {
    int now = findCell(sector, kind, recordNo, map);
    if (now != 0) placed = now;
  }
  return placed;
}

void clearAndSave(int sector, int cell, GalaxyMap& map) {
  clearCell(sector, cell, map);
  writeGalaxy(map);
}

std::vector<MapPlace> removeEverywhere(ObjectKind kind, int32_t recordNo) {
  std::vector<MapPlace> found;
  if (recordNo < 1 || recordNo > 0xFFFF) return found;
  std::unique_ptr<File> f;
  if (!openMap({.write = true, .lock = lastWriterWins() ? LockMode::None : LockMode::Exclusive}, &f)) return found;
  std::vector<uint8_t> map(kGalaxyFileSize);
  std::size_t got = 0;
  check(f->readAt(0, map.data(), map.size(), &got));
  if (got != map.size()) check(Status::error(kDiskReadError, "read", kGalaxyFile));
  for (int g = 1; g <= kGalaxies; ++g) {
    uint8_t* block = map.data() + static_cast<std::size_t>(g - 1) * kGalaxyBlockSize;
    bool changed = false;
    for (int i = 0; i < kCellsPerGalaxy; ++i) {
      MapCell c = decodeMapCell(block + i * MapCell::kSize);
      if (c.Kind != kind || c.RecordNo != recordNo) continue;
      encodeMapCell(MapCell{}, block + i * MapCell::kSize);
      found.push_back({g, i / kCellsPerSector + 1, i % kCellsPerSector + 1});
      changed = true;
    }
    if (changed) check(f->writeAt(static_cast<uint64_t>(g - 1) * kGalaxyBlockSize, block, kGalaxyBlockSize));
  }
  return found;
}

}  // namespace vt
