// The alliances menu, reached from the ship's computer menu: create, join, quit, remove a member,
// change the password and show the alliance list.
//
// Membership changes go to the player file at once (store/money_moves.h), not only when the visit
// ends: a member removed by the chief on one node can then no longer move money through the treasury
// on another, and a caller on another node sees the new alliance when he asks to join.
//
// Names and passwords are typed text: control characters and what is left of escape sequences are
// removed before they are stored. Passwords are echoed as "*" and never written to the game log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_context.h"

namespace vt {

// The menu loop; returns when the player leaves it (or the visit or the stay aboard ends).
void alliancesMenu(DoorContext& ctx);
void alliancesMenuDisplay(DoorContext& ctx);

// Typed text as it is stored: without control characters and escape sequences (an ESC and its
// parameters and final letter, or a "[digits;...letter" left behind by an ESC the line input dropped),
// cut to 25 characters and capitalised word by word; trailing blanks stay (the stored form is padded).
std::string allianceText(std::string_view typed);

// Forming, in its steps: the number is claimed before the name is asked, so no other node forms an
// alliance under it meanwhile; a creation the player does not complete gives the number back.
struct AllianceClaim {
  uint8_t number = 0;  // 0: all 20 in use
  std::string fileBefore;
};
AllianceClaim beginAlliance();
// Name and password as typed; the player becomes its first member and chief.
void completeAlliance(const AllianceClaim& claim, std::string_view name, std::string_view password);
void abandonAlliance(const AllianceClaim& claim);

// One command each; the screen they leave is redrawn by the menu loop.
void createAlliance(DoorContext& ctx);
void joinAlliance(DoorContext& ctx);
void quitAlliance(DoorContext& ctx);
void removeMember(DoorContext& ctx);
void changeAlliancePassword(DoorContext& ctx);

}  // namespace vt
