/*
 * Fills the records of new objects with random amounts between bounds that depend on owner, role,
 * class and whether the object lies in deep space. For ships the class is drawn first, because
 * later bounds are worked out from it. The functions change only the record they return and the
 * random stream, and they know nothing of the map, so the caller must already know where the
 * object will stand to pass the right value of deep. Items that no line sets keep the value of a
 * fresh record.
 */
#include "worldgen/stocking.h"

#include <algorithm>

#include "worldgen/dice.h"

namespace vt::worldgen {

namespace {

using I = ItemKind;

// The result is stored in 16 bits, so hi must stay within 65535; the largest bound passed here is
// 64000.
void set(ObjectRecord& r, I item, int lo, int hi) { r.item(item) = static_cast<uint16_t>(between(lo, hi)); }

// Equipment counts encode a grade: class = count div 1000 + 1, so a class-c ship gets up to grade c.
int gradeTop(int shipClass) { return std::min(1000 * shipClass + 990, 9990); }

// Goods a planet of the type has made so far. Troops, guards and shields are its defences, set apart
// from its production, so a wild planet stays within reach of a new ship's troopers.
void stockOutput(ObjectRecord& r, ItemSet output, int lo, int hi) {
  for (int i = 1; i <= kItemCount; ++i) {
    if (!inItemSet(output, i)) continue;
    if (i == toInt(ItemKind::StormTroopers) || i == toInt(ItemKind::Guards) || i == toInt(ItemKind::Shields)) continue;
    // Single-unit items become 1..3 whatever was there before. Others can only rise: 800 in store
    // stays 800 when the draw gives 300. The basic stock must therefore be set before this call,
    // or it would overwrite the output.
    if (inItemSet(ItemSet::SingleUnitItems, i)) r.Items[i] = static_cast<uint16_t>(between(1, 3));
    else r.Items[i] = std::max<uint16_t>(r.Items[i], static_cast<uint16_t>(between(lo, hi)));
  }
}

ItemSet outputOf(int productionType) {
  switch (productionType) {
    case 1: return ItemSet::MilitaryOutput;
    case 2: return ItemSet::CommercialOutput;
    default: return ItemSet::IndustrialOutput;
  }
}

// Of 100 ships in home space about 50 are class 1, 35 class 2 and 15 class 3. In deep space 2 are
// class 6, and classes 1 to 5 share the rest evenly.
int shipClassFor(bool deep) {
  if (!deep) {
    int r = between(1, 100);
    return r <= 50 ? 1 : r <= 85 ? 2 : 3;
  }
  return chance(2) ? 6 : between(1, 5);
}

}  // namespace

ObjectRecord stockShip(OwnerCode owner, ShipRole role, bool deep) {
  ObjectRecord r;
  r.Owner = owner;
  int cls = shipClassFor(deep);
  r.Class = static_cast<uint8_t>(cls);
  int full = shipClassStrength(cls);
  r.Strength = static_cast<uint16_t>(between(full / 3, full));
  set(r, I::CrewMembers, 20, 400);
  set(r, I::StormTroopers, deep ? 50 : 0, deep ? 800 : 150);
  set(r, I::Guards, deep ? 50 : 5, deep ? 1500 : 120);
  set(r, I::FuelUnits, 100, 900);
  set(r, I::LifeSupports, 50, 600);
  set(r, I::Credits, 100, 3000);
  set(r, I::SpaceCokes, 0, 50);
  set(r, I::HyperDrives, 0, 3);
  set(r, I::WarpEngines, 200, gradeTop(cls));
  set(r, I::Transporters, 300, gradeTop(cls));
  // The phasor ranges do not overlap, so the count alone tells the role: 50 is still a trader, 51
  // a patrol, 300 or more a warship.
  switch (role) {
    case ShipRole::Trader:
      set(r, I::Phasors, 0, 50);
      set(r, I::Shields, 0, 100);
      break;
    case ShipRole::Patrol:
      set(r, I::Phasors, 51, 200);
      set(r, I::Shields, 50, 300);
      set(r, I::Photons, 0, 1);
      break;
    case ShipRole::Warship:
      set(r, I::Phasors, 300, gradeTop(cls));
      set(r, I::Shields, 200, 400 * cls);
      set(r, I::Photons, 1, 5);
      if (deep) {
        set(r, I::ShockWaves, 0, 2);
        set(r, I::CloakingDevices, 0, 1);
        set(r, I::Assassins, 0, 2);
      }
      break;
  }
  return r;
}

ObjectRecord stockGuardShip(OwnerCode owner) {
  ObjectRecord r = stockShip(owner, ShipRole::Warship, true);
  int cls = between(4, 5);
  // This replaces the class stockShip drew, so the strength and the class-bound items below have
  // to be set again after it. Class 4 gives phasors of 3000..4990, class 5 up to 5990.
  r.Class = static_cast<uint8_t>(cls);
  r.Strength = shipClassStrength(cls);
  set(r, I::Phasors, 3000, gradeTop(cls));
  set(r, I::WarpEngines, 3000, gradeTop(cls));
  set(r, I::Shields, 1000, 2000);
  set(r, I::Guards, 1500, 4000);
  set(r, I::LifeSupports, 1000, 3000);
  return r;
}

// Deep space raises only the strength and the guards; the other items have the same bounds
// everywhere.
ObjectRecord stockPort(OwnerCode owner, bool deep) {
  ObjectRecord r;
  r.Owner = owner;
  r.Class = 1;
  r.Strength = static_cast<uint16_t>(deep ? between(500, 6000) : between(100, 1500));
  set(r, I::CrewMembers, 50, 800);
  set(r, I::StormTroopers, 20, 300);
  set(r, I::Guards, deep ? 200 : 20, deep ? 3000 : 400);
  set(r, I::Assassins, 1, 2);
  set(r, I::FuelUnits, 200, 3000);
  set(r, I::LifeSupports, 100, 2000);
  set(r, I::Photons, 1, 10);
  set(r, I::NuclearDevastators, 1, 2);
  set(r, I::ShockWaves, 1, 2);
  set(r, I::UkilmeudieDevices, 1, 2);
  set(r, I::CloakingDevices, 1, 5);
  set(r, I::Shields, 100, 2000);
  set(r, I::Credits, 500, 8000);
  set(r, I::SpaceCokes, 20, 500);
  set(r, I::HyperDrives, 1, 20);
  set(r, I::Revenue, 0, 300);
  set(r, I::TaxRate, 1, 40);
  return r;
}

ObjectRecord stockStarbase(OwnerCode owner, bool deep) {
  ObjectRecord r;
  r.Owner = owner;
  r.Class = 1;
  // As with ports, only this and the guards depend on deep.
  r.Strength = static_cast<uint16_t>(deep ? between(1000, 10000) : between(200, 3000));
  set(r, I::CrewMembers, 200, 3000);
  set(r, I::StormTroopers, 50, 400);
  set(r, I::Guards, deep ? 500 : 200, deep ? 4000 : 2000);
  set(r, I::FuelUnits, 2000, 20000);
  set(r, I::LifeSupports, 1000, 8000);
  set(r, I::Photons, 10, 60);
  set(r, I::NuclearDevastators, 1, 5);
  set(r, I::ShockWaves, 1, 5);
  set(r, I::UkilmeudieDevices, 1, 5);
  set(r, I::CloakingDevices, 2, 12);
  set(r, I::Shields, 1000, 8000);
  set(r, I::Credits, 1000, 10000);
  set(r, I::SpaceCokes, 200, 3000);
  set(r, I::HyperDrives, 10, 60);
  set(r, I::SpaceMines, 2, 20);
  set(r, I::Revenue, 0, 300);
  set(r, I::TaxRate, 1, 40);
  return r;
}

ObjectRecord stockPlanet(OwnerCode owner, int productionType, bool deep) {
  ObjectRecord r;
  r.Owner = owner;
  r.Class = static_cast<uint8_t>(productionType);
  // An unowned planet in deep space is not wild and gets full deep-space defences. Since wild
  // rules out deep, the choices below can test wild first.
  bool wild = owner == owner::kUnknown && !deep;  // nobody's world in home space: a first conquest
  if (wild) r.Strength = static_cast<uint16_t>(between(10, 400));
  else if (!deep) r.Strength = static_cast<uint16_t>(between(100, 3000));
  else r.Strength = static_cast<uint16_t>(between(500, 12000));
  set(r, I::CrewMembers, 100, 5000);
  set(r, I::StormTroopers, 0, wild ? 100 : 500);
  set(r, I::Guards, wild ? 0 : deep ? 200 : 50, wild ? 150 : deep ? 4000 : 800);
  set(r, I::FuelUnits, 0, 2000);
  set(r, I::LifeSupports, 100, 3000);
  set(r, I::Shields, deep ? 100 : 0, deep ? 2000 : 200);
  set(r, I::SpaceCokes, 0, 200);
  set(r, I::Credits, 0, 3000);
  // Type 0 gets no output; without this test outputOf would give it the industrial goods through
  // its default branch.
  if (productionType > 0) stockOutput(r, outputOf(productionType), 10, 500);
  return r;
}

ObjectRecord stockPrimeObjective() {
  ObjectRecord r;
  r.Owner = owner::kUnheldObjective;
  r.Class = static_cast<uint8_t>(between(1, 3));
  // Stays above kPrimeStrengthFloor (50001), and the top still fits in 16 bits.
  r.Strength = static_cast<uint16_t>(between(55000, 64000));
  set(r, I::CrewMembers, 20000, 60000);
  set(r, I::StormTroopers, 30000, 60000);
  set(r, I::Guards, 40000, 60000);
  set(r, I::FuelUnits, 5000, 20000);
  set(r, I::LifeSupports, 20000, 64000);
  set(r, I::Shields, 30000, 64000);
  set(r, I::SpaceCokes, 1000, 5000);
  set(r, I::Credits, 10000, 64000);
  stockOutput(r, outputOf(r.Class), 100, 1000);
  return r;
}

// Nothing set here tells a mine from a probe or seeker; that depends on the list the caller adds
// the record to.
DeviceRecord stockDevice(OwnerCode owner) {
  DeviceRecord d;
  d.Owner = owner;
  d.Strength = static_cast<uint8_t>(between(10, 100));
  d.Mark = static_cast<uint8_t>(between(1, 4));
  return d;
}

}  // namespace vt::worldgen
