// The player rankings and the player information list.
#include "door/output.h"
#include "door/text_format.h"
#include "reports/listing_screen.h"
#include "reports/reports.h"
#include "store/game_tables.h"
#include "store/object_store.h"

namespace vt {

namespace {
const char kEsc = '\x1b';
std::string esc(std::string_view rest) { return std::string(1, kEsc) + std::string(rest); }
}  // namespace

// The rank is printed as given, so the caller decides the numbering.
std::string rankingRow(int rank, const PlayerRecord& entry) {
  std::string row = esc("[0;1;37m") + intText(rank, 4) + ".  ";
  row += esc("[33m") + padRight(shownName(entry.Alias.str()), 25);
  row += esc("[0;1;31m") + intText(entry.Experience, 5) + std::string(7, ' ');
  row += (entry.Alignment > 0 ? esc("[33m") : esc("[0;1;31m")) + intText(entry.Alignment, 5) + std::string(5, ' ');
  // For an alliance member this column shows the net worth, because prepareRankingTable() has put
  // it in Credits.
  row += esc("[32m") + padRight(formatThousands(entry.Credits), 12) + "  ";
  row += esc("[0;37m") + shownName(entry.LastPlayed.str());
  return row;
}

void showRankings(DoorContext& ctx) {
  RankingTable table = currentRankingTable();
  int count = currentPlayerCount();
  startListing("    V A N T R A   4 4 7 1         P L A Y E R    R A N K I N G S    ", ctx);
  writeLine("", ctx);
  writeText("  Rank  ", ctx);
  writeText(esc("[0;1;37m    Name              "), ctx);
  writeText(esc("[0;1;31m Experience "), ctx);
  writeText(esc("[33m Alignment"), ctx);
  writeText(esc("[32m  Credits   "), ctx);
  writeLine(esc("[35m  Last Played"), ctx);
  setColour(9, 0, ctx);
  writeLine(" " + std::string(77, '\xcd'), ctx);
  ListingPager pager;
  for (int i = 1; i <= count && listingGoesOn(ctx); ++i) {
    // Sorting has put the entries at -1 or below last, so skipping them leaves no gaps in the
    // ranks, which are the table indexes.
    if (!isListed(table[i])) continue;
    writeLine(rankingRow(i, table[i]), ctx);
    if (pager.count() && !askMore("", esc("[0;1;37mMore "), ctx)) break;
  }
  endListing("I/O error... #1", ctx);
}

// A shipClass outside 1..6 is shown as a destroyed ship, so a caller must pass a class in that
// range for a player who has one.
std::string playerInfoRow(const PlayerRecord& entry, int shipClass) {
  std::string row = esc("[0;1;33m") + padRight(shownName(entry.Alias.str()), 25);
  if (shipClass >= 1 && shipClass <= 6) {
    int colour = shipClassColour(shipClass);
    // Turns the PC colour order into the ANSI one: colour 12 gives 12 & 7 = 4, the digit there is
    // 1, and the code becomes 0;1;31, bright red. The PC bright bit is masked off because the
    // sequence sets bold for each class anyway.
    row += esc("[0;1;3") + std::to_string("04261537"[colour & 7] - '0') + "m";
    row += padRight(std::string(shipClassName(shipClass)) + " Class", 20);
  } else {
    row += esc("[33m") + padRight(" BLOWN UP ", 20);
  }
  row += esc("[36m") + intText(entry.Galaxy, 6);
  // A cloaked player's sector is withheld, though his galaxy is still shown. Both variants fill
  // eight columns, so the alliance column stays in line.
  if (entry.Cloaked != 0)
    row += esc("[0;1;31m Cloaked");
  else
    row += esc("[35m") + padRight(intText(entry.Sector, 6), 8);
  row += esc("[0;37m");
  row += entry.Alliance != 0 ? padRight("          #" + std::to_string(entry.Alliance), 11) : "          NONE";
  return row;
}

// Rows follow the net worth order of the rankings, although no amount appears here. One ship
// record is read for each listed player who has a ship.
void showPlayerInfo(DoorContext& ctx) {
  RankingTable table = currentRankingTable();
  int count = currentPlayerCount();
  startListing("    V A N T R A   4 4 7 1         P L A Y E R    I N F O            ", ctx);
  writeLine("", ctx);
  writeText(esc("[0;1;37m    Name                    "), ctx);
  writeText(esc("[0;1;31m Ship Type       "), ctx);
  writeText(esc("[36mGalaxy "), ctx);
  writeText(esc("[32m Sector     "), ctx);
  writeLine(esc("[35m Alliance  "), ctx);
  writeLine(esc("[0;1;34m") + std::string(78, '\xcd'), ctx);
  ListingPager pager;
  for (int i = 1; i <= count && listingGoesOn(ctx); ++i) {
    const PlayerRecord& entry = table[i];
    if (!isListed(entry)) continue;
    int shipClass = 0;
    if (entry.ShipNo != 0) {
      ObjectRecord ship;
      readObjectRecord(ObjectKind::Ship, entry.ShipNo, ship);
      // A class outside 1..6 is replaced by 1, because playerInfoRow() would otherwise show an
      // existing ship as blown up. The 0 set above stays for players without a ship.
      shipClass = ship.Class >= 1 && ship.Class <= 6 ? ship.Class : 1;
    }
    writeLine(playerInfoRow(entry, shipClass), ctx);
    if (pager.count() && !askMore(esc("[0;1;37m"), "More ", ctx)) break;
  }
  // Reached after a "no" to the prompt and after a lost caller as well, so a pending file error is
  // reported and cleared in those cases too.
  endListing("I/O error...#2", ctx);
}

}  // namespace vt
