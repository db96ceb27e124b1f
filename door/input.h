// All keyboard input, from the caller and the local keyboard, and the prompts every screen uses. While
// waiting for a key these also guard the visit: time limit, idle warning and hang-up, sysop keys.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "door/door_context.h"

namespace vt {

// A set of allowed keys, one bit per byte value.
using KeySet = std::bitset<256>;
KeySet keySet(std::string_view keys);

// The menu wait: returns a key of the set, or 0 when the visit ends meanwhile.
uint8_t waitKey(const KeySet& allowed, DoorContext& ctx);
// A key is waiting from the caller or at the local keyboard: what stops the auto-pilot and a scrolling
// transmission (the key itself stays for the menu).
bool keyWaiting(DoorContext& ctx);
// One raw key (0 when the wait ended without one).
uint8_t readKey(DoorContext& ctx);
// An upper-cased key from the set, echoed.
uint8_t readChoice(const KeySet& allowed, DoorContext& ctx);
void waitEnter(DoorContext& ctx);
void pressEnter(int colour, DoorContext& ctx);
void pressAnyKey(int colour, DoorContext& ctx);

bool askYesNo(DoorContext& ctx);  // default yes
bool askNoYes(DoorContext& ctx);  // default no
struct YesNoQuit {
  bool yes = false;
  bool quit = false;
};
YesNoQuit askYesNoQuit(bool showBrackets, DoorContext& ctx);

std::string readLine(int maxLength, DoorContext& ctx);
double readAmount(double maximum, DoorContext& ctx);

// Time guard.
int16_t minutesLeft(DoorContext& ctx);
void checkTime(DoorContext& ctx);
void showMinutesLeft(DoorContext& ctx);
int minuteOfDay(DoorContext& ctx);

}  // namespace vt
