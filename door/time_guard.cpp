// The time limit: minutes are counted from the clock text, like everything else in the visit.
#include <string>

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/pause.h"

namespace vt {

int minuteOfDay(DoorContext& ctx) {
  std::string t = clockText();  // "hh:mmx"
  // Relies on clockText's fixed columns; stoi skips the blank before a one-digit hour.
  int hours = std::stoi(t.substr(0, 2));
  int minutes = std::stoi(t.substr(3, 2));
  bool pm = t[5] == 'p';
  // Twelve is the odd hour: 12:30a gives 30 and 12:30p gives 750, while 1:05p gives 65 + 720 =
  // 785.
  if (hours == 12 && !pm) hours = 0;
  int result = hours * 60;
  if (pm && hours != 12) result += 720;
  result += minutes;
  if (result < 0) result = 0;
  if (result == 0) ctx.config.startMinute = 0;
  return result;
}

int16_t minutesLeft(DoorContext& ctx) {
  int now = minuteOfDay(ctx);
  // With a limit of 60, 10 minutes used, a start at 600 and the clock at 630, 20 are left. A clock
  // behind startMinute makes the bracket negative and pushes the result up, which the next test
  // looks for.
  int left = ctx.config.timeLimit - ctx.config.minutesUsed - (now - ctx.config.startMinute);
  if (left > ctx.config.timeLimit) {
    // The clock passed midnight.
    left = ctx.config.timeLimit;
    ctx.config.startMinute = static_cast<int16_t>(now);
  }
  if (left < 0) left = 0;
  if (left > INT16_MAX) left = INT16_MAX;
  return static_cast<int16_t>(left);
}

void checkTime(DoorContext& ctx) {
  // minutesLeft turns negative results into 0, so an overrun is caught here as well.
  if (minutesLeft(ctx) != 0) return;
  ctx.hangUp = true;
  writeLine("\a\a", ctx);
  linkFlush(ctx);
  pauseMs(2000);
}

void showMinutesLeft(DoorContext& ctx) {
  int left = minutesLeft(ctx);
  if (left > 5)
    setColour(15, 0, ctx);
  else
    setColour(12, 8, ctx);
  writeText(" " + std::to_string(left) + (left == 1 ? " Minute Left.." : " Minutes Left.."), ctx);
  setColour(15, 0, ctx);
}

}  // namespace vt
