// The ranking table the listings share: a scratch copy of the player slots in which each player's
// credits are replaced by his net worth, sorted by net worth, largest first.
#pragma once

#include <array>
#include <functional>

#include "store/player_record.h"

namespace vt {

// Net worth beyond this (the 6-byte real nearest 10^18) is not believed: the credits stay as they are.
constexpr double kNetWorthLimit = 999999999999737856.0;

// The player's credits plus the whole treasury of his alliance, unless the sum reaches the limit.
double netWorth(double credits, double treasury);

// Slots 1..100 (element 0 unused) after preparation: Credits holds the net worth.
using RankingTable = std::array<PlayerRecord, kPlayerSlots + 1>;

// Sorts entries 1..count by Credits, largest first, with the game's Shell sort: the first gap is the
// largest power of two not above the count, minus one (1 for three entries or fewer), halved after
// each pass.
void shellSortByCredits(RankingTable& table, int count);

// The treasury of alliance n (0.0 for a dissolved one).
using TreasuryLookup = std::function<double(int alliance)>;

// Builds the table from the run's player table with the current player's latest state at his slot,
// adds the alliance treasuries to the members of slots 1..count, and sorts entries 1..count.
RankingTable prepareRankingTable(const PlayerTable& players, const PlayerRecord& current, int count,
                                 const TreasuryLookup& treasury);

// Whether an entry is listed: purged slots (credits -10) and other entries at -1 or below are not.
inline bool isListed(const PlayerRecord& entry) { return entry.Credits > -1.0; }

}  // namespace vt
