// Game Reset: a new universe made by Worldgen in the game directory, after the sysop confirms, with the
// old universe kept first in a dated backup folder. Refused while a node plays.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace vt::setup {

bool confirmReset();
void gameReset();

// The data files of a game, as DOS names: the universe, what play adds to it, the hall of fame and the
// date file. A backup holds every one of them that exists.
std::vector<std::string> gameDataFiles();

// Copies the data files of the current directory into a new folder "Backup-YYYYMMDD-HHMMSS" (the clock
// of env()); *folder names it. Nothing to back up: no folder, *folder empty. A failure removes the
// partial folder.
Status backupGameData(std::string* folder);

}  // namespace vt::setup
