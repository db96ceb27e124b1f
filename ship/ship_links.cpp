/*
 * Holds the one shared set of menu flags; the docking loops return 0, so no menu switch follows.
 */
#include "ship/ship_links.h"

namespace vt {

namespace {
ShipLinks g_links;
}

ShipLinks& shipLinks() { return g_links; }
void resetShipLinks() { g_links = ShipLinks{}; }

char planetMenuLoop(bool, bool, DoorContext&) { return 0; }
char portMenuLoop(bool, bool, DoorContext&) { return 0; }
char starbaseMenuLoop(bool, bool, DoorContext&) { return 0; }

}  // namespace vt
