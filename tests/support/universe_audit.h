// An audit of a game directory after several nodes played on it, reading the files with its own
// decoder (independent of the store's code): the player file, the ship records and their numbering,
// and the galaxy map must agree.
#pragma once

#include <string>
#include <vector>

namespace vt::testing {

struct UniverseAudit {
  std::vector<std::string> violations;
  std::vector<std::string> seatedNames;  // user names of the seated players
  int seatedPlayers = 0;
  int shiplessPlayers = 0;  // seated with ShipNo 0 (a newcomer who hung up before naming his ship)
  int shipsOffMap = 0;      // a player's ship on no cell (its captain was aboard when his node died)
  int leakedNumbers = 0;    // ship numbers issued, neither in use nor free (a seat cut short)
  int tempFiles = 0;        // temporary files of replaced files left in the directory
};

// everyShipPlaced: every seated player's ship must stand on the map (true after each captain has
// boarded and left his ship once since the last crash).
UniverseAudit auditUniverse(const std::string& dir, bool everyShipPlaced);

}  // namespace vt::testing
