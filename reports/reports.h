// The four full-screen listings of how the universe stands: rankings, player information, alliances
// and the hall of fame. They read the run's player table and never change a file.
#pragma once

#include <string>
#include <string_view>

#include "door/door_context.h"
#include "reports/ranking_table.h"

namespace vt {

void showRankings(DoorContext& ctx);
void showPlayerInfo(DoorContext& ctx);
void showAlliances(DoorContext& ctx);
void showHallOfFame(DoorContext& ctx);

// ---- The rows, as sent (for the screens above and their tests) ----
std::string rankingRow(int rank, const PlayerRecord& entry);
// shipClass 0: the player has no ship.
std::string playerInfoRow(const PlayerRecord& entry, int shipClass);
std::string allianceRow(int n, std::string_view name, bool chiefInUse, std::string_view chiefAlias,
                        double treasury, std::string_view created);

// One line of Vt4471.HOF as the hall of fame screen reads it.
struct HallOfFameEntry {
  std::string userName;  // columns 1-25
  std::string alias;     // columns 26-50
  double netWorth = 0.0;
  std::string date;      // MM/DD/YY
};
// False when the net worth is not a number (the entry is still filled as far as it was read).
bool parseHallOfFameLine(std::string_view line, HallOfFameEntry* entry);
std::string hallOfFameRow(int number, const HallOfFameEntry& entry);

}  // namespace vt
