// Building one new computer-held object of a kind that has lost several, somewhere in the universe.
#pragma once

#include <cstdint>

#include "event/service_screen.h"
#include "store/game_tables.h"

namespace vt {

// Kinds 1..4: the record, its place on the map and a "Constructed" news line. Returns the new record's
// number, 0 when the kind has no numbering (nothing is built then).
uint16_t restoreObject(ObjectKind kind, ServiceScreen& screen);
// Kinds 5..7: the record and its place on the map.
uint16_t restoreDevice(ObjectKind kind, ServiceScreen& screen);

}  // namespace vt
