// The run state of one visit that start-up and shut-down own: one instance for the life of the program,
// passed by reference, so tests can make a fresh one.
#pragma once

#include <string>

#include "door/door_config.h"
#include "door/door_context.h"

namespace vt {

struct GameRun {
  DoorContext ctx;
  // The configuration and the port, speed, local flag and node read at start-up.
  DoorSetup setup;
  // Set by the login when it begins; decides whether the player table is written back at exit.
  bool saveOnExit = false;
  // The clock text of the last minute the key wait noticed.
  std::string minuteStamp;
  // The caller died recently and may not play yet.
  bool diedRecently = false;
  // A number from 1 to 20 drawn once per run for the shipyard's offers.
  int shipyardDraw = 0;
};

}  // namespace vt
