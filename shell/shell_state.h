// The game shell's part of the run state: what the login, the main menu and the ship command loop
// leave for each other and for the rest of the visit. One instance per run; tests reset it.
#pragma once

namespace vt {

struct ShellState {
  // The player got a new ship at this login (read by the daily arrival: no win on such a day).
  bool shipReplaced = false;
  // A ship menu asked to leave the ship; the loop confirms it.
  bool exitShip = false;
  // True exactly while the ship command loop runs: background events act only then.
  bool inShipLoop = false;
};

ShellState& shellState();
void resetShellState();

}  // namespace vt
