// Stand-in for the ship-screen operations the ship command loop shares with every ship menu (message
// lines, command area, location and status values, radar clearing, menu entries). Private to the ship
// console until the command loop's own operations are in place; same names and behaviour, in a
// namespace of their own so the two never clash.
#pragma once

#include <string_view>

#include "door/door_context.h"

namespace vt::shipscreen {

void drawTitle(DoorContext& ctx);
void clearAndTitle(DoorContext& ctx);
void messageLine(int n, DoorContext& ctx);
void errorLine(std::string_view text, DoorContext& ctx);
void noticeLine(int colour, std::string_view text, DoorContext& ctx);
void clearCommandArea(DoorContext& ctx);
void savePromptPosition(DoorContext& ctx);
void toggleMenus(DoorContext& ctx);
void showLocation(DoorContext& ctx);
void showPosition(DoorContext& ctx);
void showCredits(DoorContext& ctx);
int amountColour(unsigned value);
void refreshStatusField(int item, DoorContext& ctx);
void clearRadar(DoorContext& ctx);
void menuEntry(std::string_view letter, std::string_view text, int colour, DoorContext& ctx);

}  // namespace vt::shipscreen
