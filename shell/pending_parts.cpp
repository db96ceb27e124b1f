// Stand-ins for parts of the game that are not built yet: each returns at once.
#include "shell/pending_parts.h"

#include "console/ship_screen.h"

namespace vt {

void creditsExchange(DoorContext& ctx) {}
void shipyard(DoorContext& ctx) {}

// Back to navigation with one line, so a key that leads here never drops the caller out of the ship.
uint8_t transporterMenu(DoorContext& ctx) {
  noticeLine(14, "The Transporter is not working yet.", ctx);
  return 'N';
}
uint8_t communicationsMenu(DoorContext& ctx) {
  noticeLine(14, "Communications are not open yet.", ctx);
  return 'N';
}
void alliancesMenu(DoorContext& ctx) { noticeLine(14, "The Alliances are not open yet.", ctx); }

}  // namespace vt
