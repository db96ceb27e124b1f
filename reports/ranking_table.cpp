/*
 * Copies the player slots, puts the current player's newer record over his slot, adds treasuries
 * and sorts. The order matters: sorting first would rank by bare credits.
 */
#include "reports/ranking_table.h"

#include <utility>

namespace vt {

// Both comparisons fail for a NaN sum too, which therefore also yields the plain credits.
double netWorth(double credits, double treasury) {
  double sum = credits + treasury;
  if (sum > -kNetWorthLimit && sum < kNetWorthLimit) return sum;
  return credits;
}

// For a count of 10 the largest power of two is 8, so the gaps are 7, 3 and 1. Gaps of this form
// end at 1, the pass that completes the order.
void shellSortByCredits(RankingTable& table, int count) {
  if (count > kPlayerSlots) count = kPlayerSlots;
  int gap = 1;
  if (count > 3) {
    int power = 1;
    while (power * 2 <= count) power *= 2;
    gap = power - 1;
  }
  while (gap > 0) {
    for (int i = 1; i <= count - gap; ++i) {
      if (table[i].Credits < table[i + gap].Credits) {
        std::swap(table[i], table[i + gap]);
        // Carry the larger entry back while the one a gap earlier has less.
        for (int j = i; j - gap >= 1 && table[j - gap].Credits < table[j].Credits; j -= gap)
          std::swap(table[j - gap], table[j]);
      }
    }
    gap /= 2;
  }
}

RankingTable prepareRankingTable(const PlayerTable& players, const PlayerRecord& current, int count,
                                 const TreasuryLookup& treasury) {
  RankingTable table{};
  for (int slot = 1; slot <= kPlayerSlots; ++slot) table[slot] = players[slot];
  if (current.PlayerNo >= 1 && current.PlayerNo <= kPlayerSlots) table[current.PlayerNo] = current;
  if (count > kPlayerSlots) count = kPlayerSlots;
  for (int slot = 1; slot <= count; ++slot) {
    if (table[slot].Alliance != 0) table[slot].Credits = netWorth(table[slot].Credits, treasury(table[slot].Alliance));
  }
  shellSortByCredits(table, count);
  return table;
}

}  // namespace vt
