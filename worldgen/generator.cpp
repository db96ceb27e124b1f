/*
 * Builds the universe in memory, galaxy by galaxy. For objects that have a record, makeObject
 * claims a cell first, has the record stocked for the space that cell lies in, then writes the
 * record's number and owner back into the cell. Cells and record lists must stay in step, with
 * record n at index n - 1. The Prime Objectives come last and go into galaxies that are already
 * stocked. All choices share the random stream of Env, so an added or moved draw changes what is
 * made after it.
 */
#include "worldgen/generator.h"

#include <type_traits>

#include "worldgen/dice.h"
#include "worldgen/names.h"
#include "worldgen/placement.h"
#include "worldgen/stocking.h"
#include "worldgen/tuning.h"

namespace vt::worldgen {

namespace {

OwnerCode randomRace() { return static_cast<OwnerCode>(-between(1, 6)); }
OwnerCode hostileRace() { return static_cast<OwnerCode>(-between(3, 6)); }  // Klingons .. Cardassians

// Nobody owns 30 in 100. Of the other 70 the dominant race takes 45 percent outright and can also
// come up in the even draw among six, so it ends with about 38 in 100 and each other race with
// about 6.
OwnerCode holdingOwner(OwnerCode dominant) {
  if (chance(kUnownedShare)) return owner::kUnknown;
  return chance(kDominantRaceShare) ? dominant : randomRace();
}

ShipRole shipRole(bool deep) {
  const RoleShares& s = deep ? kDeepRoles : kHomeRoles;
  // One draw against cumulative bounds: with kHomeRoles, 1..72 is a trader, 73..98 a patrol and
  // 99..100 a warship.
  int r = between(1, 100);
  return r <= s.trader ? ShipRole::Trader : r <= s.trader + s.patrol ? ShipRole::Patrol : ShipRole::Warship;
}

int count(CountRange r) { return between(r.lo, r.hi); }

// Records get the next number of their kind, in the order they are made.
uint16_t addObject(Universe& u, ObjectKind kind, ObjectRecord r) {
  auto& list = u.objects[toInt(kind)];
  r.RecordNo = static_cast<uint16_t>(list.size() + 1);
  // A name set beforehand is kept, as for the Prime Objectives.
  if (r.Name.empty()) r.Name = makeObjectName(toInt(kind));
  list.push_back(r);
  return r.RecordNo;
}

uint16_t addDevice(Universe& u, ObjectKind kind, DeviceRecord d) {
  auto& list = u.devices[toInt(kind)];
  d.RecordNo = static_cast<uint16_t>(list.size() + 1);
  list.push_back(d);
  return d.RecordNo;
}

// Makes a record in the sector (or a neighbour when it is full). Placement goes first so that the
// record can be stocked for the space it actually lands in.
template <typename Make>
void makeObject(Universe& u, int galaxy, int sector, ObjectKind kind, Make make) {
  Place p = placeObject(u, galaxy, sector, kind, 0, 0);
  // The whole galaxy is full: no record is made, so the lists never hold an object without a cell.
  if (p.galaxy == 0) return;
  bool deep = !isHomeSpace(p.galaxy, p.sector);
  MapCell& cell = u.cell(p.galaxy, p.sector, p.cell);
  auto record = make(deep);
  if constexpr (std::is_same_v<decltype(record), ObjectRecord>) cell.RecordNo = addObject(u, kind, record);
  else cell.RecordNo = addDevice(u, kind, record);
  cell.Owner = record.Owner;
}

int anySector() { return between(1, kSectors); }

void stockGalaxy(Universe& u, int g) {
  OwnerCode dominant = randomRace();
  for (int i = count(kPlanetsPerGalaxy); i > 0; --i)
    makeObject(u, g, anySector(), ObjectKind::Planet,
               [&](bool deep) { return stockPlanet(holdingOwner(dominant), between(0, 3), deep); });
  for (int i = count(kStarbasesPerGalaxy); i > 0; --i)
    makeObject(u, g, anySector(), ObjectKind::Starbase,
               [&](bool deep) { return stockStarbase(holdingOwner(dominant), deep); });
  for (int i = count(kPortsPerGalaxy); i > 0; --i)
    makeObject(u, g, anySector(), ObjectKind::Port,
               [&](bool deep) { return stockPort(holdingOwner(dominant), deep); });
  // One ship of nobody and of each race first, so that every galaxy meets all of them.
  for (int o = 0; o >= -6; --o)
    makeObject(u, g, anySector(), ObjectKind::Ship,
               [&](bool deep) { return stockShip(static_cast<OwnerCode>(o), shipRole(deep), deep); });
  // The seven ships above count towards the total, so 38 to 58 more bring it to 45..65.
  for (int i = count(kShipsPerGalaxy) - 7; i > 0; --i)
    makeObject(u, g, anySector(), ObjectKind::Ship,
               [&](bool deep) { return stockShip(holdingOwner(dominant), shipRole(deep), deep); });
  for (int i = count(kMinesPerGalaxy); i > 0; --i)
    makeObject(u, g, anySector(), ObjectKind::Mine,
               [&](bool) { return stockDevice(chance(15) ? owner::kUnknown : chance(kDominantRaceShare) ? dominant : randomRace()); });
  for (int i = count(kProbesPerGalaxy); i > 0; --i)
    makeObject(u, g, anySector(), ObjectKind::Probe, [&](bool) { return stockDevice(randomRace()); });
  // Seekers hunt: in home galaxies they keep to the outer sectors, away from where newcomers start.
  for (int i = count(kSeekersPerGalaxy); i > 0; --i) {
    int sector = g <= kHomeGalaxies ? between(kHomeSectors + 1, kSectors) : anySector();
    makeObject(u, g, sector, ObjectKind::Seeker, [&](bool) { return stockDevice(hostileRace()); });
  }
  if (chance(kBlackHoleChance)) {
    ++u.blackHoles;
    // A black hole has no record, so its number is the running count and its cell needs no later
    // filling in.
    placeObject(u, g, anySector(), ObjectKind::BlakHole, static_cast<uint16_t>(u.blackHoles), owner::kUnknown);
  }
}

// Three objectives in three bands of the far galaxies, each watched by warships and mines.
void placePrimeObjectives(Universe& u) {
  const int bands = kPrimeObjectives;
  const int span = kGalaxies - kPrimeFirstGalaxy + 1;
  for (int i = 0; i < bands; ++i) {
    // Integer division over the 34 galaxies from 67 to 100 gives the bands 67..77, 78..88 and
    // 89..100, without gap or overlap.
    int lo = kPrimeFirstGalaxy + i * span / bands;
    int hi = kPrimeFirstGalaxy + (i + 1) * span / bands - 1;
    int g = between(lo, hi);
    int s = anySector();
    ObjectRecord prime = stockPrimeObjective();
    std::string word = makeWord(between(2, 3));
    prime.Name = word + " Prime";
    makeObject(u, g, s, ObjectKind::Planet, [&](bool) { return prime; });
    for (int k = 0; k < kPrimeGuardShips; ++k)
      makeObject(u, g, s, ObjectKind::Ship, [&](bool) { return stockGuardShip(hostileRace()); });
    for (int k = 0; k < kPrimeGuardMines; ++k)
      makeObject(u, g, s, ObjectKind::Mine, [&](bool) { return stockDevice(hostileRace()); });
  }
}

}  // namespace

// Other kinds, black holes among them, count as 0; the range checks also keep the index inside
// both arrays.
std::size_t Universe::count(ObjectKind kind) const {
  int k = toInt(kind);
  if (k >= 1 && k <= 4) return objects[k].size();
  if (k >= 5 && k <= 7) return devices[k].size();
  return 0;
}

Universe generateUniverse(const std::string& headerLine, const GalaxyProgress& progress) {
  Universe u;
  u.headerLine = headerLine;
  u.galaxyNames = makeGalaxyNames(kGalaxies);
  for (int g = 1; g <= kGalaxies; ++g) {
    stockGalaxy(u, g);
    // Done before the last progress call, so the universe is complete when the callback reports
    // the last galaxy.
    if (g == kGalaxies) placePrimeObjectives(u);
    if (progress) progress(g);
  }
  return u;
}

}  // namespace vt::worldgen
