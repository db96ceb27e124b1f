// The SETUP program: title screen, main menu (Configuration, Install, Game Reset, Run Vantra, Quit),
// Run, and the exit screen.
#pragma once

namespace vt::setup {

// The whole program; returns its exit code.
int setupMain();

void titleScreen();
// Starts the game locally for the sysop on SETUP's terminal and comes back to SETUP's screen.
void runGame();

}  // namespace vt::setup
