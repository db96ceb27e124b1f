// The transporter: goods beamed up from the object on screen (openly from what the player controls, as
// theft from what he does not) and down onto it, objects moved to another sector, the captain beamed
// over to a ship or down to a holding's surface, a holding's security code broken, and the jumps to the
// shipyard and the credits exchange.
#pragma once

#include <cstdint>
#include <string>

#include "door/door_context.h"

namespace vt {

// What lasts for one visit of the menu.
struct TransporterVisit {
  int beamCount = 0;          // beam-ups at objects the player does not control
  bool securityBroken = false;
};

// The menu loop; returns 'N', 'C' or 'W'.
uint8_t transporterMenu(DoorContext& ctx);
void transporterMenuDisplay(bool full, DoorContext& ctx);

// The transporter's grade for a Transporters count: 1..9.
int transporterClass(uint16_t transporters);

// The single commands, on the object on screen.
void beamUp(TransporterVisit& visit, DoorContext& ctx);
void beamUpAll(TransporterVisit& visit, DoorContext& ctx);
void beamDown(DoorContext& ctx);
void moveObject(DoorContext& ctx);
void beamYourself(DoorContext& ctx);
void hackSecurityCode(TransporterVisit& visit, DoorContext& ctx);
void securedItemsList(DoorContext& ctx);

// The code-breaking game: four digits, seven tries, hits counted; true when broken.
bool breakSecurityCode(DoorContext& ctx);
// Hits and placed characters of one answer against the code.
struct CodeScore {
  int hits = 0;
  int placed = 0;
};
CodeScore scoreCode(const std::string& code, const std::string& answer);

// Transporters above 18 - c lose 14 - c; the status field is redrawn.
void transporterWear(int c, DoorContext& ctx);
void beamAnimation(int item, DoorContext& ctx);
void shockwaveDefence(DoorContext& ctx);

}  // namespace vt
