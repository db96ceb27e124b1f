// The invariants every universe Worldgen makes must keep, checked on a universe read back from disk.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "store/game_tables.h"
#include "worldgen/tuning.h"
#include "worldgen/universe.h"

namespace vt::testing {

// Accepts 1 to 25 characters with codes 32 to 126, so a space may stand inside the name but not at
// either end. The empty test must come first, because front() and back() need at least one
// character.
inline bool printableName(const std::string& s) {
  if (s.empty() || s.size() > 25 || s.front() == ' ' || s.back() == ' ') return false;
  for (unsigned char c : s)
    if (c < 32 || c > 126) return false;
  return true;
}

// Every problem found, as text; empty when the universe is sound.
inline std::vector<std::string> universeProblems(const worldgen::Universe& u) {
  std::vector<std::string> p;
  // Keeps the first 20 problems and drops the rest, since one systematic mistake could otherwise
  // report itself for each of the 240,000 cells. The checks go on after a failure, and the verdict
  // is unaffected because callers ask only whether the list is empty.
  auto fail = [&](std::string s) {
    if (p.size() < 20) p.push_back(std::move(s));
  };
  // Galaxy names: 100, distinct regardless of case, pronounceable letters only.
  if (u.galaxyNames.size() != 100) fail("galaxy names: " + std::to_string(u.galaxyNames.size()));
  std::set<std::string> names;
  for (const std::string& n : u.galaxyNames) {
    // The lower-case copy is what goes into the set, so "Vega" and "VEGA" count as the same name.
    std::string key;
    for (char c : n) {
      // The cast matters: std::isalpha is undefined for a negative char.
      if (!std::isalpha(static_cast<unsigned char>(c))) fail("galaxy name with a non-letter: " + n);
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (n.size() < 3 || n.size() > 12) fail("galaxy name length: " + n);
    if (!names.insert(key).second) fail("galaxy name twice: " + n);
  }
  // Every record in exactly one cell whose kind, number and owner agree with it.
  std::vector<std::vector<int>> seen(8);
  // Record numbers start at 1, so slot 0 stays unused and each list is one longer than the table.
  // With 3 records the slots are 0 to 3, and a cell naming record 4 fails the size test below.
  for (int k = 1; k <= 7; ++k) seen[k].assign(u.count(static_cast<ObjectKind>(k)) + 1, 0);
  for (int g = 1; g <= 100; ++g)
    for (int s = 1; s <= 50; ++s)
      for (int c = 1; c <= 48; ++c) {
        const MapCell& m = u.cell(g, s, c);
        int k = toInt(m.Kind);
        std::string where = " at " + std::to_string(g) + "/" + std::to_string(s) + "/" + std::to_string(c);
        if (k == 0) {
          if (m.RecordNo != 0 || m.Owner != 0 || m.Cloaked != 0) fail("dirty empty cell" + where);
          continue;
        }
        if (m.Cloaked != 0) fail("cloaked cell" + where);
        // A black hole must be handled before the lookups below: seen has no entry for kind 8. Its
        // cell needs a record number other than 0 and no owner.
        if (k == 8) {
          if (m.RecordNo == 0 || m.Owner != 0) fail("black hole cell" + where);
          continue;
        }
        if (k > 8) {
          fail("bad kind" + where);
          continue;
        }
        // Leaving the cell here keeps the index RecordNo - 1 below within the table.
        if (m.RecordNo == 0 || m.RecordNo >= seen[k].size()) {
          fail("cell names a missing record" + where);
          continue;
        }
        ++seen[k][m.RecordNo];
        // Kinds 1 to 4 live in objects and 5 to 7 in devices. Record n sits at index n - 1 in
        // both.
        int owner = k <= 4 ? u.objects[k][m.RecordNo - 1].Owner : u.devices[k][m.RecordNo - 1].Owner;
        if (owner != m.Owner) fail("owner differs" + where);
      }
  for (int k = 1; k <= 7; ++k) {
    if (u.count(static_cast<ObjectKind>(k)) == 0) fail("no objects of kind " + std::to_string(k));
    for (std::size_t n = 1; n < seen[k].size(); ++n) {
      // A count of 0 means that no cell holds the record, 2 or more that several cells claim it.
      if (seen[k][n] != 1)
        fail("kind " + std::to_string(k) + " record " + std::to_string(n) + " in " + std::to_string(seen[k][n]) +
             " cells");
      int recNo = k <= 4 ? u.objects[k][n - 1].RecordNo : u.devices[k][n - 1].RecordNo;
      if (recNo != static_cast<int>(n)) fail("record number differs: kind " + std::to_string(k));
    }
  }
  if (u.blackHoles < 1) fail("no black holes");
  // Owners, names, stock.
  std::set<int> primeGalaxies;
  int primes = 0;
  std::set<int> types;
  for (int k = 1; k <= 4; ++k)
    for (const ObjectRecord& r : u.objects[k]) {
      if (!printableName(r.Name)) fail("bad name \"" + r.Name.str() + "\"");
      if (r.Strength == 0) fail("object without strength: " + r.Name.str());
      if (r.Alliance != 0) fail("object in an alliance");
      if (r.item(ItemKind::LastOneHere) != 0) fail("object with a last visitor");
      // Prime Objectives are recognised by their owner value and take this branch first, so the
      // range of -6 to 0 applies to the other objects only.
      if (r.Owner == owner::kUnheldObjective) {
        ++primes;
        if (k != 4) fail("Prime Objective that is no planet");
        if (r.Strength <= 50000) fail("weak Prime Objective");
        if (r.item(ItemKind::Guards) < 30000 || r.item(ItemKind::Shields) < 30000 ||
            r.item(ItemKind::StormTroopers) < 30000)
          fail("Prime Objective with weak defences");
      } else if (r.Owner < -6 || r.Owner > 0) {
        fail("owner " + std::to_string(r.Owner) + " on " + r.Name.str());
      }
      if (k == 1 && (r.Class < 1 || r.Class > 6)) fail("ship class");
      if (k == 4) {
        if (r.Class > 3) fail("production type");
        // Gathers the production types met on planets; the size test after the loops wants four
        // different ones.
        types.insert(r.Class);
      }
      if (k == 2 || k == 3) {
        int tax = r.item(ItemKind::TaxRate);
        if (tax < 1 || tax > 40) fail("tax rate " + std::to_string(tax));
        ItemSet goods = k == 2 ? ItemSet::PortGoods : ItemSet::StarbaseGoods;
        // Only items in the goods set of this kind must be in stock; the others may be 0.
        for (int i = 1; i <= 25; ++i)
          if (inItemSet(goods, i) && r.Items[i] == 0) fail(std::string(kindName(static_cast<ObjectKind>(k))) +
                                                           " without " + std::string(itemName(i)));
        if (r.item(ItemKind::Revenue) > 500) fail("holding with revenue above 500");
      } else if (r.item(ItemKind::TaxRate) != 0) {
        fail("tax rate on a ship or planet");
      }
    }
  for (int g = 1; g <= 100; ++g)
    for (int s = 1; s <= 50; ++s)
      for (int c = 1; c <= 48; ++c) {
        const MapCell& m = u.cell(g, s, c);
        // The galaxy comes from the cell's position, so the map is walked again. Two objectives in
        // galaxy 7 would leave only two entries in the set, and the size test below would report
        // it.
        if (m.Kind == ObjectKind::Planet && m.Owner == owner::kUnheldObjective) primeGalaxies.insert(g);
      }
  if (primes != 3) fail("Prime Objectives: " + std::to_string(primes));
  if (primeGalaxies.size() != 3) fail("Prime Objectives share a galaxy");
  if (types.size() != 4) fail("not every production type");
  for (int k = 5; k <= 7; ++k)
    for (const DeviceRecord& d : u.devices[k]) {
      if (d.Strength == 0 || d.Strength > 100) fail("device strength");
      if (d.Mark < 1 || d.Mark > 4) fail("device mark");
      if (d.Owner < -6 || d.Owner > 0) fail("device owner");
    }
  return p;
}

}  // namespace vt::testing
