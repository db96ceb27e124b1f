// Placeholder: no key ever arrives, so every prompt returns at once as if the caller had gone.
#include "door/input.h"

namespace vt {

KeySet keySet(std::string_view keys) {
  KeySet s;
  for (unsigned char c : keys) s.set(c);
  return s;
}
uint8_t waitKey(const KeySet& allowed, DoorContext& ctx) {
  ctx.hangUp = true;
  return 0;
}
uint8_t readKey(DoorContext& ctx) { return waitKey(KeySet().set(), ctx); }
uint8_t readChoice(const KeySet& allowed, DoorContext& ctx) { return waitKey(allowed, ctx); }
void waitEnter(DoorContext& ctx) { waitKey(KeySet(), ctx); }
void pressEnter(int colour, DoorContext& ctx) { waitEnter(ctx); }
void pressAnyKey(int colour, DoorContext& ctx) { waitEnter(ctx); }
bool askYesNo(DoorContext& ctx) { return waitKey(KeySet(), ctx) != 0; }
bool askNoYes(DoorContext& ctx) { return waitKey(KeySet(), ctx) != 0; }
YesNoQuit askYesNoQuit(bool showBrackets, DoorContext& ctx) {
  waitKey(KeySet(), ctx);
  return {false, true};
}
std::string readLine(int maxLength, DoorContext& ctx) {
  waitKey(KeySet(), ctx);
  return {};
}
double readAmount(double maximum, DoorContext& ctx) {
  waitKey(KeySet(), ctx);
  return 0;
}
int16_t minutesLeft(DoorContext& ctx) { return 0; }
void checkTime(DoorContext& ctx) {}
void showMinutesLeft(DoorContext& ctx) {}
int minuteOfDay(DoorContext& ctx) { return 0; }

}  // namespace vt
