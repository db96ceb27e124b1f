// The maintenance run's re-supply of an object's stock.
#pragma once

#include "store/object_record.h"

namespace vt {

// Gives each of items 1-7, 9, 11-14 that is 0 a random stock; the others stay as they are.
void refillEmptyItems(ItemArray& items);
// Adds a little to the credits, revenue, guards, crew and storm-troopers, each held to 0..64000.
void growItems(ItemArray& items);
// The re-supply of one object of kind 1..4, by who holds it.
void resupplyObject(ObjectKind kind, ObjectRecord& record);

}  // namespace vt
