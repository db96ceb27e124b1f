// The planet menu: a controlling player sets up and halts production, names the planet, collects its
// money, puts it into his alliance or takes it out, and beams over; any visitor reads its report. The
// docking loop ends on "X", a digit, Enter or "T".
#pragma once

#include <cstdint>

#include "door/door_context.h"

namespace vt {

void planetMenu(bool controls, bool hasAlliance, DoorContext& ctx);

// What a key of the planet menu leaves the docking loop to do.
enum class PlanetNext { Stay, Exit, Transporter };
PlanetNext planetCommand(uint8_t key, bool controls, bool hasAlliance, DoorContext& ctx);

// The docking loop of the planet on screen; 'T' when the player asked for the transporter, else 0.
// `controls` is taken once, when the player docks.
char planetDocking(bool controls, bool hasAlliance, DoorContext& ctx);

void haltProduction(DoorContext& ctx);
// False when the player left with "X" (or a digit), which ends the planet menu as well.
bool setUpProduction(DoorContext& ctx);
void planetReport(DoorContext& ctx);

}  // namespace vt
