// The alliance list: each alliance with its chief, treasury, creation date and members.
#include <array>

#include "door/output.h"
#include "door/text_format.h"
#include "reports/listing_screen.h"
#include "reports/reports.h"
#include "store/alliance_file.h"
#include "store/store_state.h"

namespace vt {

namespace {
std::string esc(std::string_view rest) { return "\x1b" + std::string(rest); }

void allianceHeading(DoorContext& ctx) {
  setColour(14, 0, ctx);
  writeLine("", ctx);
  writeText(esc("[0;1;37m No. ") + esc("[33m  Alliance Name         "), ctx);
  writeText(esc("[0;1;31mChief Exec. Officer       "), ctx);
  writeText(esc("[32mNet Worth      "), ctx);
  writeLine(esc("[35mCreated"), ctx);
  writeLine(esc("[0;1;34m ") + std::string(77, '\xcd'), ctx);
}
}  // namespace

// Colour codes are added outside padRight() so that they do not use up column width. chiefAlias is
// ignored unless chiefInUse is set.
std::string allianceRow(int n, std::string_view name, bool chiefInUse, std::string_view chiefAlias,
                        double treasury, std::string_view created) {
  std::string row = esc("[0;1;37m") + intText(n, 3) + ". ";
  row += esc("[33m") + padRight(shownName(name), 25);
  if (chiefInUse)
    row += esc("[0;1;31m") + padRight(shownName(chiefAlias), 25);
  else
    row += esc("[33m") + padRight("Dead Player", 25);
  row += esc("[32m") + padRight("$" + formatThousands(treasury), 13) + " ";
  row += esc("[36m") + shownName(created);
  return row;
}

// Walks the table in net worth order, so an alliance appears at the place of its first member
// there: entries with alliances 3, 0, 5, 3 show alliance 3, then 5.
void showAlliances(DoorContext& ctx) {
  RankingTable table = currentRankingTable();
  int count = currentPlayerCount();
  const PlayerTable& players = storeState().players;
  startListing("    V A N T R A   4 4 7 1         A L L I A N C E S                 ", ctx);
  std::array<bool, 256> listed{};
  // With the default page of 18 rows, an alliance block counts 5 and each member 1, so the first
  // alliance fills the page at its 13th member.
  ListingPager pager;
  bool stop = false;
  for (int i = 1; i <= count && !stop && listingGoesOn(ctx); ++i) {
    int n = table[i].Alliance;
    if (n == 0 || table[i].PlayerNo <= 0 || listed[n]) continue;
    allianceHeading(ctx);
    listed[n] = true;
    int chief = allianceChief(n);
    // The chief is a slot number, looked up in the store's player table because sorting has moved
    // the entries of the local one. The range test comes first so that a number outside
    // 1..kPlayerSlots is not used as an index.
    bool chiefInUse = chief >= 1 && chief <= kPlayerSlots && players[chief].PlayerNo > 0;
    writeLine(allianceRow(n, allianceName(n), chiefInUse, chiefInUse ? players[chief].Alias.str() : "",
                          allianceTreasury(n), allianceCreated(n)),
              ctx);
    writeLine(esc("[0;1;37m          Members :"), ctx);
    // The heading block counts three rows, the alliance two more.
    if (pager.count(5) && !askMore(esc("[0;1;37m"), "More ", ctx)) stop = true;
    // A "no" takes effect once this alliance's member list is complete.
    for (int m = 1; m <= kPlayerSlots && listingGoesOn(ctx); ++m) {
      // This search covers the slots beyond count too; they were not sorted and come last, in slot
      // order.
      if (table[m].PlayerNo <= 0 || table[m].Alliance != n) continue;
      writeLine(esc("[15C") + shownName(table[m].Alias.str()), ctx);
      if (pager.count() && !askMore(esc("[0;1;37m"), "More ", ctx)) stop = true;
    }
  }
  endListing("I/O error...#3", ctx);
}

}  // namespace vt
