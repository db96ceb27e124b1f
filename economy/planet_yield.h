// One planet's night: its revenue to the holder's account, its growth and its goods, reported to the
// caller at the first visit of a day.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "store/object_record.h"

namespace vt {

// Changes `planet` in place (the caller writes it back), pays the player and may deliver goods to his
// ship. `lineCount` counts the lines written; `keyPlanetCount` the Prime Objectives met so far.
void dailyPlanetYield(ObjectRecord& planet, uint8_t& lineCount, uint8_t& keyPlanetCount, DoorContext& ctx);

// The credits a planet pays its holder: Strength + 10 without production; with production
// (min(Strength, 5000) * min(rate, 5000) + 50) in unsigned 16 bits.
uint32_t planetRevenue(const ObjectRecord& planet);

}  // namespace vt
