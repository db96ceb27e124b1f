// The maintenance run's walk over one kind's records: list each object, re-supply about one in ten,
// count the freed records, and build a new object when the kind has lost more than two.
#pragma once

#include "event/maintenance_tally.h"
#include "event/service_screen.h"
#include "store/game_tables.h"

namespace vt {

// Kinds 1..4 (ships, ports, starbases, planets).
void checkObjects(ObjectKind kind, ServiceScreen& screen, KindTally& tally);
// Kinds 5..7 (mines, probes, seekers): no re-supply.
void checkDevices(ObjectKind kind, ServiceScreen& screen, KindTally& tally);

}  // namespace vt
