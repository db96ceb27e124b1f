// The game reset: what a new universe clears and what it keeps.
//
// Cleared (removed; the programs make them afresh when missing): the player file and its count, the
// alliances, the news and its scratch file, player and object messages, the recent-death file and the
// shipyard list. Kept: the hall of fame, node configurations, the serial port description, the local
// sound flag, the date file and every shipped file (programs, pictures, texts).
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace vt::worldgen {

// The files of a game in progress that a reset removes.
std::vector<std::string> playedStateFiles();

// Removes them (every case variant); missing ones are no error.
Status clearPlayedState();

}  // namespace vt::worldgen
