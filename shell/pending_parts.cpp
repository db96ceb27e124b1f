// Stand-ins for parts of the game that are not built yet.
#include "shell/pending_parts.h"

#include "console/ship_screen.h"

namespace vt {

// Back to navigation with one line, so a key that leads here never drops the caller out of the ship.
uint8_t transporterMenu(DoorContext& ctx) {
  noticeLine(14, "The Transporter is not working yet.", ctx);
  return 'N';
}

}  // namespace vt
