// One galaxy of the map: 50 sectors of 48 cells of 5 bytes (12000 bytes on disk), the cell operations on
// a map in memory, and the file operations on Galaxy.dta and Galaxies.dta.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/game_tables.h"
#include "store/object_record.h"

namespace vt {

struct MapCell {
  static constexpr std::size_t kSize = 5;
  uint16_t RecordNo = 0;
  ObjectKind Kind = ObjectKind::None;  // 0 for an empty cell
  uint8_t Cloaked = 0;
  OwnerCode Owner = 0;
  friend bool operator==(const MapCell&, const MapCell&) = default;
};

constexpr int kGalaxies = 100;
constexpr int kSectors = 50;
constexpr int kCellsPerSector = 48;
constexpr int kCellsPerGalaxy = kSectors * kCellsPerSector;                   // 2400
constexpr std::size_t kGalaxyBlockSize = kCellsPerGalaxy * MapCell::kSize;   // 12000
constexpr std::size_t kGalaxyFileSize = kGalaxies * kGalaxyBlockSize;       // 1,200,000

using GalaxyCells = std::array<MapCell, kCellsPerGalaxy>;

struct GalaxyMap {
  GalaxyCells cells{};     // cell c of sector s at index (s-1)*48 + (c-1)
  int32_t GalaxyNo = 0;    // the galaxy it was read from; the write uses it
  // What the block held when this node last read or saved it: the save merges against it so that cells
  // another node changed meanwhile are kept (see store_merge.h).
  GalaxyCells base{};
  bool hasBase = false;

  // Cell c (1..48) of sector s (1..50); callers check the range first (validCell).
  MapCell& at(int sector, int cell) { return cells[(sector - 1) * kCellsPerSector + (cell - 1)]; }
  const MapCell& at(int sector, int cell) const { return cells[(sector - 1) * kCellsPerSector + (cell - 1)]; }
};

inline bool validSector(int sector) { return sector >= 1 && sector <= kSectors; }
inline bool validCell(int sector, int cell) {
  return validSector(sector) && cell >= 1 && cell <= kCellsPerSector;
}

void encodeMapCell(const MapCell& c, uint8_t* out);
MapCell decodeMapCell(const uint8_t* in);
void encodeGalaxyCells(const GalaxyCells& cells, uint8_t* out);  // kGalaxyBlockSize bytes
// Decodes `size` bytes (a short block leaves the cells it does not reach as they are).
void decodeGalaxyCells(const uint8_t* in, std::size_t size, GalaxyCells& cells);

// ---- Cells of a map in memory ----
// Empty for placement: RecordNo 0 or Kind 0.
bool isCellEmpty(const MapCell& c);
// Kind 1..7 with a RecordNo above 0; a black hole never blocks movement.
bool isCellOccupied(int sector, int cell, const GalaxyMap& map);
// Writes the object into the requested cell or, when it is taken, the next empty cell of the sector
// (wrapping after 48, three passes at most). A requested cell below 1 starts the search at cell 1.
// Returns the cell written; 0, writing nothing, when the sector is out of range or full (an object is
// never placed over another one).
int placeInMap(ObjectKind kind, int32_t recordNo, uint8_t cloaked, OwnerCode owner, int sector, int cell,
               GalaxyMap& map);
// Empties a cell; nothing for cell numbers 0 or below (or beyond the sector).
void clearCell(int sector, int cell, GalaxyMap& map);
// First cell 1..48 of the sector holding the kind and record number; 0 when none does.
uint8_t findCell(int sector, ObjectKind kind, int32_t recordNo, const GalaxyMap& map);
// From cell start on, the first cell not occupied, wrapping, two passes at most.
int findFreePositionIn(int sector, int start, const GalaxyMap& map);
// Ships of the sector not held by a Prime Objective code lose their cloak (in memory only).
void disableCloakingInSector(int sector, GalaxyMap& map);

// ---- Galaxy.dta ----
// Loads galaxy g (1..100) into the map and records g. Nothing at all when Galaxy.dta is missing; a
// short block leaves the rest of the map as it was. Stops with a run-time I/O error when the file
// system refuses the open or the read.
void readGalaxy(int g, GalaxyMap& map);
// Saves the map at its galaxy number, merged cell by cell with what other nodes saved since this node
// read it; afterwards the map holds the merged block. Nothing when Galaxy.dta is missing or the galaxy
// number is out of range. Stops with a run-time I/O error when the file system refuses the write.
void writeGalaxy(GalaxyMap& map);
// placeInMap / clearCell followed by writeGalaxy. placeAndSave returns the cell the object stands in
// after the save (another node may have taken the requested one meanwhile).
int placeAndSave(ObjectKind kind, int32_t recordNo, uint8_t cloaked, OwnerCode owner, int sector, int cell,
                 GalaxyMap& map);
void clearAndSave(int sector, int cell, GalaxyMap& map);

// Where a cell of the whole map lies.
struct MapPlace {
  int galaxy = 0, sector = 0, cell = 0;
};
// Empties every cell of all 100 galaxies that holds the kind and record number, under the file's
// exclusive lock, and says where they were. Nothing when Galaxy.dta is missing; stops with a run-time
// I/O error when the file system refuses the read or the write, or the file is not a whole map.
std::vector<MapPlace> removeEverywhere(ObjectKind kind, int32_t recordNo);

// The nuclear strike: halves items 1 to 4 of every object of kind 1..4 in the sector not held by a
// Prime Objective code, and returns the toll. The map is not changed.
int32_t halveCrewsInSector(int sector, const GalaxyMap& map);
// Hands back every holding of a player across all 100 galaxies: ordinary holdings to nobody or a
// computer race (a random code 0, -1..-5), held Prime Objectives to -7. The map is the work buffer and is left holding galaxy 100.
void removePlayerFromUniverse(int playerNo, GalaxyMap& map);

// ---- Galaxies.dta ----
// "The <name> Galaxy" followed by twelve blanks; the name of galaxy g is on line g+1.
std::string galaxyName(int g);

}  // namespace vt
