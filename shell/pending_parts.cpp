// Stand-ins for parts of the game that are not built yet: each returns at once.
#include "shell/pending_parts.h"

namespace vt {

void dailyArrival(DoorContext& ctx) {}

uint8_t computerMenu(DoorContext& ctx) { return 0; }
uint8_t weaponsMenu(DoorContext& ctx) { return 0; }
uint8_t transporterMenu(DoorContext& ctx) { return 0; }

}  // namespace vt
