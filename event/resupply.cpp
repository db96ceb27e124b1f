#include "event/resupply.h"

#include "door/text_format.h"
#include "platform/env.h"

namespace vt {

namespace {

struct Refill {
  ItemKind item;
  uint32_t base;
  uint32_t below;
};

constexpr Refill kRefills[] = {
    {ItemKind::CrewMembers, 0, 500}, {ItemKind::StormTroopers, 0, 150}, {ItemKind::Guards, 0, 350},
    {ItemKind::Assassins, 0, 2},     {ItemKind::FuelUnits, 300, 500},   {ItemKind::LifeSupports, 0, 500},
    {ItemKind::Photons, 0, 2},       {ItemKind::ShockWaves, 0, 2},      {ItemKind::CloakingDevices, 0, 3},
    {ItemKind::Shields, 0, 400},     {ItemKind::Credits, 0, 3000},      {ItemKind::SpaceCokes, 0, 30},
};

struct Growth {
  ItemKind item;
  uint32_t upTo;  // inclusive
};

constexpr Growth kGrowth[] = {
    {ItemKind::Credits, 49}, {ItemKind::Revenue, 49}, {ItemKind::Guards, 9},
    {ItemKind::CrewMembers, 49}, {ItemKind::StormTroopers, 19},
};

// A computer ship's engines, phasors and transporters that have run low are rebuilt.
constexpr struct {
  ItemKind item;
  uint16_t base;
} kShipSystems[] = {{ItemKind::WarpEngines, 200}, {ItemKind::Phasors, 200}, {ItemKind::Transporters, 300}};
constexpr uint16_t kLowSystem = 100;
constexpr uint16_t kShipStrengthCap = 5000;

uint16_t& at(ItemArray& items, ItemKind i) { return items[static_cast<std::size_t>(toInt(i))]; }

}  // namespace

void refillEmptyItems(ItemArray& items) {
  for (const Refill& r : kRefills)
    if (at(items, r.item) == 0) at(items, r.item) = static_cast<uint16_t>(r.base + env().random(r.below));
}

void growItems(ItemArray& items) {
  for (const Growth& g : kGrowth) at(items, g.item) = addBounded(at(items, g.item), env().random(g.upTo + 1));
}

void resupplyObject(ObjectKind kind, ObjectRecord& r) {
  if (r.Owner > 0) {
    if (kind == ObjectKind::Starbase) refillEmptyItems(r.Items);
    growItems(r.Items);
    return;
  }
  // Nobody, the computer races and the Prime Objectives.
  if (kind == ObjectKind::Starbase || (kind == ObjectKind::Planet && env().random(10) > 5)) refillEmptyItems(r.Items);
  growItems(r.Items);
  if (kind != ObjectKind::Ship) return;
  for (const auto& s : kShipSystems)
    if (at(r.Items, s.item) < kLowSystem) at(r.Items, s.item) = static_cast<uint16_t>(env().random(1000) + s.base);
  // A weak ship gains a point of strength up to the cap; a stronger one keeps what it has.
  if (r.Strength < kShipStrengthCap) ++r.Strength;
}

}  // namespace vt
