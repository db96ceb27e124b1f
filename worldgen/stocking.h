// The records of new objects: what each kind holds, by owner and by the space it stands in.
// Record numbers and names are set by the caller.
#pragma once

#include "store/object_record.h"

namespace vt::worldgen {

enum class ShipRole { Trader, Patrol, Warship };

// A ship of a computer race or of nobody. Phasors: trader 0..50, patrol 51..200, warship 300 and up.
ObjectRecord stockShip(OwnerCode owner, ShipRole role, bool deep);
// A warship guarding a Prime Objective: class 4 or 5, heavy phasors and shields.
ObjectRecord stockGuardShip(OwnerCode owner);
// A port holds some of every good it deals in (items 1..14 and 19) and a tax rate of 1..40.
ObjectRecord stockPort(OwnerCode owner, bool deep);
// A starbase holds some of every good it sells and a tax rate of 1..40.
ObjectRecord stockStarbase(OwnerCode owner, bool deep);
// A planet of the production type (0..3), with some of its type's output in store.
ObjectRecord stockPlanet(OwnerCode owner, int productionType, bool deep);
// An unheld Prime Objective: Strength 55,000..64,000 and defences no early player can break.
ObjectRecord stockPrimeObjective();
// A mine, probe or seeker as the maintenance run would place it, a little stronger.
DeviceRecord stockDevice(OwnerCode owner);

}  // namespace vt::worldgen
