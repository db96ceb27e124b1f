/*
 * Counts what lies in each sector of a universe and turns the counts into averages for home and
 * deep space. takeCensus fills a fresh tally per sector, add puts it into the sums of one of the
 * two spaces, and finish divides those sums by the number of sectors. Until finish has run, the
 * fields hold totals and not averages. averageInto blends finished censuses of several universes,
 * and censusTable prints a finished one.
 */
#include "worldgen/census.h"

#include <cstdio>

#include "worldgen/tuning.h"

namespace vt::worldgen {

namespace {

// Counts for a single sector. They are kept apart from the sums because the shares need to know
// whether this one sector held at least one of a thing, which a total cannot tell.
struct SectorTally {
  int traders = 0, patrols = 0, warships = 0, hostile = 0;
  int ports = 0, starbases = 0, planets = 0, wild = 0;
  int mines = 0, probes = 0, seekers = 0, holes = 0;
};

void add(SpaceCensus& c, const SectorTally& t) {
  ++c.sectors;
  c.traders += t.traders;
  c.patrols += t.patrols;
  c.warships += t.warships;
  // Each ship is in exactly one of these three groups. Hostile ships are counted across all three,
  // so adding them here would count them twice.
  c.ships += t.traders + t.patrols + t.warships;
  c.hostileShips += t.hostile;
  c.ports += t.ports;
  c.starbases += t.starbases;
  c.planets += t.planets;
  c.wildPlanets += t.wild;
  c.mines += t.mines;
  c.probes += t.probes;
  c.seekers += t.seekers;
  c.blackHoles += t.holes;
  // The comparison adds 1 or 0, so a sector with two ports and a starbase still counts once.
  c.withTrade += (t.ports + t.starbases) > 0;
  c.withWarship += t.warships > 0;
  c.withWildPlanet += t.wild > 0;
}

void finish(SpaceCensus& c) {
  // Without sectors the fields stay 0 instead of being divided by zero.
  if (c.sectors == 0) return;
  double n = c.sectors;
  // A new average or share must be listed here as well as in add and mix, or it stays a total.
  for (double* v : {&c.ships, &c.traders, &c.patrols, &c.warships, &c.hostileShips, &c.ports, &c.starbases,
                    &c.planets, &c.wildPlanets, &c.mines, &c.probes, &c.seekers, &c.blackHoles, &c.withTrade,
                    &c.withWarship, &c.withWildPlanet})
    *v /= n;
}

void mix(SpaceCensus& a, const SpaceCensus& b, int n) {
  // Here n is the number of universes already in a. If x is 4 over 3 universes and y is 8, the
  // result is (4 * 3 + 8) / 4 = 5. With n = 0 the old value drops out and y takes its place.
  auto m = [n](double& x, double y) { x = (x * n + y) / (n + 1); };
  m(a.ships, b.ships);
  m(a.traders, b.traders);
  m(a.patrols, b.patrols);
  m(a.warships, b.warships);
  m(a.hostileShips, b.hostileShips);
  m(a.ports, b.ports);
  m(a.starbases, b.starbases);
  m(a.planets, b.planets);
  m(a.wildPlanets, b.wildPlanets);
  m(a.mines, b.mines);
  m(a.probes, b.probes);
  m(a.seekers, b.seekers);
  m(a.blackHoles, b.blackHoles);
  m(a.withTrade, b.withTrade);
  m(a.withWarship, b.withWarship);
  m(a.withWildPlanet, b.withWildPlanet);
  // The sector count is copied, not averaged.
  a.sectors = b.sectors;
}

}  // namespace

Census takeCensus(const Universe& u) {
  Census c;
  for (int g = 1; g <= kGalaxies; ++g) {
    for (int s = 1; s <= kSectors; ++s) {
      SectorTally t;
      for (int cell = 1; cell <= kCellsPerSector; ++cell) {
        const MapCell& m = u.cell(g, s, cell);
        if (m.RecordNo == 0) continue;
        int k = toInt(m.Kind);
        // Kinds 1 to 4 have their record bounds checked here, since ships and planets are looked
        // up below. The later kinds are counted from the cell alone.
        if (k >= 1 && k <= 4 && m.RecordNo > u.objects[k].size()) continue;
        switch (m.Kind) {
          case ObjectKind::Ship: {
            const ObjectRecord& r = u.objects[k][m.RecordNo - 1];
            int phasors = r.item(ItemKind::Phasors);
            // A ship held by nobody is never a warship: with 300 phasors it counts as a patrol. 51
            // to 200 phasors make a patrol for any owner, 50 or fewer a trader.
            if (phasors > 200 && r.Owner != owner::kUnknown) ++t.warships;
            else if (phasors > 50) ++t.patrols;
            else ++t.traders;
            // Owner numbers run downwards, so the Klingons are the upper end of the range and the
            // Cardassians the lower.
            if (r.Owner <= owner::kKlingons && r.Owner >= owner::kCardassians) ++t.hostile;
            break;
          }
          case ObjectKind::Port: ++t.ports; break;
          case ObjectKind::Starbase: ++t.starbases; break;
          case ObjectKind::Planet:
            ++t.planets;
            if (u.objects[k][m.RecordNo - 1].Owner == owner::kUnknown) ++t.wild;
            break;
          case ObjectKind::Mine: ++t.mines; break;
          case ObjectKind::Probe: ++t.probes; break;
          case ObjectKind::Seeker: ++t.seekers; break;
          case ObjectKind::BlakHole: ++t.holes; break;
          default: break;
        }
      }
      add(isHomeSpace(g, s) ? c.home : c.deep, t);
    }
  }
  finish(c.home);
  finish(c.deep);
  return c;
}

void averageInto(Census& a, const Census& b, int n) {
  mix(a.home, b.home, n);
  mix(a.deep, b.deep, n);
}

std::string censusTable(const Census& c) {
  std::string out;
  // A share of 0.35 prints as 35%. The number is one place narrower in that form, which leaves
  // room for the percent sign and keeps the columns in line.
  auto row = [&](const char* label, double home, double deep, bool percent) {
    char buf[120];
    if (percent)
      std::snprintf(buf, sizeof buf, "  %-44s %9.0f%% %9.0f%%\r\n", label, home * 100, deep * 100);
    else
      std::snprintf(buf, sizeof buf, "  %-44s %10.2f %10.2f\r\n", label, home, deep);
    out += buf;
  };
  char head[120];
  std::snprintf(head, sizeof head, "  %-44s %10s %10s\r\n", "Per sector, on average", "Home", "Deep");
  out += head;
  const SpaceCensus& h = c.home;
  const SpaceCensus& d = c.deep;
  row("Ships, all", h.ships, d.ships, false);
  row("  unarmed (phasors 50 or less)", h.traders, d.traders, false);
  row("  armed, but never fire first", h.patrols, d.patrols, false);
  row("  warships that close in and fire", h.warships, d.warships, false);
  row("  of the four hostile races", h.hostileShips, d.hostileShips, false);
  row("Ports", h.ports, d.ports, false);
  row("Starbases", h.starbases, d.starbases, false);
  row("Planets, all", h.planets, d.planets, false);
  row("  held by nobody", h.wildPlanets, d.wildPlanets, false);
  row("Mines", h.mines, d.mines, false);
  row("Probes", h.probes, d.probes, false);
  row("Seekers", h.seekers, d.seekers, false);
  // Scaled up so that a small average stays readable with two decimals: 0.03 per sector shows as
  // 3.00.
  row("Black holes, per 100 sectors", h.blackHoles * 100, d.blackHoles * 100, false);
  row("Sectors with a port or starbase", h.withTrade, d.withTrade, true);
  row("Sectors with a warship", h.withWarship, d.withWarship, true);
  row("Sectors with a planet held by nobody", h.withWildPlanet, d.withWildPlanet, true);
  return out;
}

}  // namespace vt::worldgen
