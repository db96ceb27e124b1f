// The port and starbase menus: a player who does not control the holding trades there, one who does
// manages it (tax rate, name, alliance, money, report).
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

// The docking loops of the port or starbase on screen; they end on "X" or a digit and return 0. Who
// controls the holding is taken again before every drawing of the menu.
char portDocking(bool controls, bool hasAlliance, DoorContext& ctx);
char starbaseDocking(bool controls, bool hasAlliance, DoorContext& ctx);

void portMenu(bool controls, bool hasAlliance, DoorContext& ctx);
void starbaseMenu(bool controls, bool hasAlliance, DoorContext& ctx);
// One key of the menu; false when the key ends the menu.
bool portCommand(uint8_t key, DoorContext& ctx);
bool starbaseCommand(uint8_t key, DoorContext& ctx);

void changeTaxRate(DoorContext& ctx);
void holdingReport(DoorContext& ctx);

}  // namespace vt
