/*
 * Checks how a player's net worth is worked out, ranked and printed. The ranking tests hand
 * prepareRankingTable a player table, the current player's record, a count and a function that
 * gives an alliance's treasury, then inspect the sorted copy it returns, whose rows start at 1.
 * The row tests skip the ranking and pass records straight to the formatters, matching colour
 * codes and column padding exactly. Hall-of-fame lines are first parsed into an entry, which then
 * goes to its own row formatter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "reports/ranking_table.h"
#include "reports/reports.h"
#include "support/test_env.h"

namespace vt {
namespace {

// Fields not set here keep the record's defaults. Slot 0 with an empty alias stands for a purged
// player in the tests below.
PlayerRecord player(int slot, const char* alias, double credits, uint8_t alliance = 0) {
  PlayerRecord p;
  p.PlayerNo = slot;
  p.UserName = alias;
  p.Alias = alias;
  p.Credits = credits;
  p.Alliance = alliance;
  p.LastPlayed = "12/16/26";
  return p;
}

TEST(NetWorth, AddsTheWholeTreasuryWithinTheLimit) {
  EXPECT_DOUBLE_EQ(netWorth(500, 1'000'000), 1'000'500);
  EXPECT_DOUBLE_EQ(netWorth(-10, 0), -10);
  // A sum at or beyond the limit leaves the credits as they were.
  EXPECT_DOUBLE_EQ(netWorth(1.0, kNetWorthLimit), 1.0);
  // The limit holds on the negative side too: -1 plus the negative limit would pass it, so the
  // credits stay at -1.
  EXPECT_DOUBLE_EQ(netWorth(-1.0, -kNetWorthLimit), -1.0);
  // A sum just short of the limit is still accepted, which pins the boundary from below.
  EXPECT_DOUBLE_EQ(netWorth(0.0, kNetWorthLimit - 1e6), kNetWorthLimit - 1e6);
}

TEST(RankingTable, EveryAllianceMemberGetsTheWholeTreasury) {
  PlayerTable players{};
  players[1] = player(1, "Alpha", 500, 3);
  players[2] = player(2, "Beta", 2000, 3);
  players[3] = player(3, "Gamma", 600000);
  // The empty record in second place means no current player to overlay, so the rows come from the
  // table alone. On credits alone Gamma's 600,000 would lead, but the treasury lifts Beta to
  // 1,002,000 and Alpha to 1,000,500, leaving Gamma third.
  RankingTable t = prepareRankingTable(players, PlayerRecord{}, 3, [](int n) { return n == 3 ? 1'000'000.0 : 0.0; });
  EXPECT_EQ(t[1].Alias, std::string_view("Beta"));
  EXPECT_DOUBLE_EQ(t[1].Credits, 1'002'000);
  EXPECT_EQ(t[2].Alias, std::string_view("Alpha"));
  EXPECT_DOUBLE_EQ(t[2].Credits, 1'000'500);
  EXPECT_DOUBLE_EQ(t[3].Credits, 600000);
  // The run's table itself is not changed.
  EXPECT_DOUBLE_EQ(players[1].Credits, 500);
}

TEST(RankingTable, CurrentPlayerIsListedWithHisLatestStateAndSlotsPastTheCountStayOut) {
  PlayerTable players{};
  players[1] = player(1, "Alpha", 100);
  players[2] = player(2, "Beta", 200);
  players[3] = player(3, "Late", 9e9);  // beyond the count: not sorted, not treasury-adjusted
  // This record shares slot 1 with the table's Alpha but holds 5,000 instead of 100. It has to
  // replace the table's row before sorting, or Beta's 200 would come first.
  PlayerRecord me = player(1, "Alpha", 5000);
  RankingTable t = prepareRankingTable(players, me, 2, [](int) { return 0.0; });
  EXPECT_EQ(t[1].Alias, std::string_view("Alpha"));
  EXPECT_DOUBLE_EQ(t[1].Credits, 5000);
  // Late's 9e9 would win any sort that reached it, so finding it still in row 3 shows that sorting
  // stopped at the count of 2.
  EXPECT_EQ(t[3].Alias, std::string_view("Late"));
}

TEST(RankingTable, ShellSortOrdersAnyCountDescending) {
  // Counts around the gap boundaries (3, 4, 7, 8, 15, 16...) and a full table.
  for (int count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 99, 100}) {
    testing::TestEnv env;
    RankingTable t{};
    // A plain list sorted by the standard library serves as the reference. It starts at 0 while
    // the table starts at 1, hence the i - 1 in the comparison.
    std::vector<double> values;
    for (int i = 1; i <= count; ++i) {
      t[i].PlayerNo = i;
      t[i].Credits = static_cast<double>(env.random(50)) - 10.0;  // with ties and negatives
      values.push_back(t[i].Credits);
    }
    shellSortByCredits(t, count);
    std::sort(values.begin(), values.end(), std::greater<>());
    // Credits alone are compared, so the order among players with equal credits is left open. With
    // a count of 0 both loops are skipped and the sort merely has to accept an empty range.
    for (int i = 1; i <= count; ++i) EXPECT_DOUBLE_EQ(t[i].Credits, values[i - 1]) << "count " << count << " at " << i;
  }
}

TEST(RankingTable, PurgedSlotsSortLastSoListedRanksRunWithoutGaps) {
  PlayerTable players{};
  players[1] = player(1, "A", 100);
  players[2] = player(0, "", -10.0);  // purged
  players[3] = player(3, "C", 0);
  players[4] = player(0, "", -10.0);
  players[5] = player(5, "E", 50);
  // Sorted credits are 100, 50, 0, -10, -10, so the two purged slots land in rows 4 and 5. This
  // works because the real players here stay above -10; even C with nothing ranks ahead of a
  // purged slot.
  RankingTable t = prepareRankingTable(players, PlayerRecord{}, 5, [](int) { return 0.0; });
  std::vector<int> listed;
  for (int i = 1; i <= 5; ++i)
    if (isListed(t[i])) listed.push_back(i);
  EXPECT_EQ(listed, (std::vector<int>{1, 2, 3}));
}

TEST(ListingRows, RankingRowColoursAlignmentAndGroupsCredits) {
  PlayerRecord p = player(4, "Jean Luc", 1'000'500);
  p.Experience = 37;
  p.Alignment = 1;
  std::string row = rankingRow(2, p);
  EXPECT_NE(row.find("   2.  "), std::string::npos);
  // The name is padded to 25 columns: 8 characters of "Jean Luc" and 17 blanks. Without the exact
  // padding the columns after it would shift.
  EXPECT_NE(row.find("\x1b[33mJean Luc" + std::string(17, ' ')), std::string::npos);
  EXPECT_NE(row.find("\x1b[0;1;31m   37" + std::string(7, ' ')), std::string::npos);
  EXPECT_NE(row.find("\x1b[33m    1     "), std::string::npos);
  EXPECT_NE(row.find("\x1b[32m1,000,500   "), std::string::npos);
  // Alignment 1 was printed in yellow (33); 0 switches the same column to bright red (0;1;31).
  p.Alignment = 0;
  EXPECT_NE(rankingRow(2, p).find("\x1b[0;1;31m    0     "), std::string::npos);
}

// Whole rows are compared, so the padding has to be counted after the control characters are
// dropped: "Bad\x0cGuy" must be padded as six characters, not seven. The printable tail of an
// escape sequence, such as "[2J", stays in the name.
TEST(ListingRows, ControlCharactersInStoredNamesNeverReachTheCaller) {
  // A name that reached the player file with control characters in it is shown without them: the row
  // is the one its printable remainder gives.
  PlayerRecord evil = player(4, "Evil\x1b[2J\x07Name", 10);
  PlayerRecord clean = player(4, "Evil[2JName", 10);
  EXPECT_EQ(rankingRow(1, evil), rankingRow(1, clean));
  EXPECT_EQ(playerInfoRow(evil, 1), playerInfoRow(clean, 1));
  EXPECT_EQ(allianceRow(1, "Ally\x1b[5m", true, "Ch\x1b" "ief", 0, "12/16/26"),
            allianceRow(1, "Ally[5m", true, "Chief", 0, "12/16/26"));
  HallOfFameEntry e;
  e.alias = "Bad\x0cGuy";
  HallOfFameEntry c;
  c.alias = "BadGuy";
  EXPECT_EQ(hallOfFameRow(1, e), hallOfFameRow(1, c));
}

TEST(ListingRows, PlayerInfoShowsBlownUpShipsAndCloakedPlayers) {
  PlayerRecord p = player(4, "Kirk", 10);
  p.Galaxy = 17;
  p.Sector = 5;
  // The second argument selects the ship: 0 gives the blown-up text in place of a class name, and
  // 3 gives the Excelsior class.
  EXPECT_NE(playerInfoRow(p, 0).find("\x1b[33m BLOWN UP           "), std::string::npos);
  std::string withShip = playerInfoRow(p, 3);
  EXPECT_NE(withShip.find("Excelsior Class     "), std::string::npos);
  // Galaxy and sector are right-aligned in six columns, so 17 gets four blanks before it and 5
  // gets five.
  EXPECT_NE(withShip.find("\x1b[36m    17\x1b[35m     5  "), std::string::npos);
  EXPECT_NE(withShip.find("          NONE"), std::string::npos);
  p.Cloaked = 1;
  p.Alliance = 7;
  std::string cloaked = playerInfoRow(p, 3);
  EXPECT_NE(cloaked.find("\x1b[0;1;31m Cloaked"), std::string::npos);
  EXPECT_NE(cloaked.find("          #7"), std::string::npos);
}

TEST(ListingRows, AllianceWithPurgedChiefShowsDeadPlayer) {
  // The false flag says that the chief was not found, so the row prints a fixed text and the empty
  // chief name is not shown.
  std::string row = allianceRow(3, "Rebels", false, "", 1234567, "12/01/26");
  EXPECT_NE(row.find("\x1b[33mDead Player"), std::string::npos);
  EXPECT_NE(row.find("\x1b[32m$1,234,567    "), std::string::npos);
  EXPECT_NE(row.find("\x1b[36m12/01/26"), std::string::npos);
}

TEST(HallOfFameLines, ParsesTheFixedColumnsAndTheScientificWorth) {
  // Both names fill 25 columns, 10 + 15 and 12 + 13 characters. The parser cuts by position and
  // leaves the trailing blanks on, as the expectations show.
  std::string line = std::string("John Smith") + std::string(15, ' ') + "Captain Jack" + std::string(13, ' ') +
                     "  1.2345600000E+06 07/14/95";
  HallOfFameEntry e;
  ASSERT_TRUE(parseHallOfFameLine(line, &e));
  EXPECT_EQ(e.userName, "John Smith" + std::string(15, ' '));
  EXPECT_EQ(e.alias, "Captain Jack" + std::string(13, ' '));
  EXPECT_DOUBLE_EQ(e.netWorth, 1234560);
  EXPECT_EQ(e.date, "07/14/95");
  EXPECT_NE(hallOfFameRow(1, e).find("\x1b[32m$1,234,560"), std::string::npos);
}

TEST(HallOfFameLines, AMalformedWorthIsReportedAndShownAsZero) {
  HallOfFameEntry e;
  // Fifty x's fill both name columns, so the line fails on "lots" where the worth belongs. The
  // worth is still set to 0, which lets a caller print the entry despite the false result.
  EXPECT_FALSE(parseHallOfFameLine(std::string(50, 'x') + " lots 07/14/95", &e));
  EXPECT_DOUBLE_EQ(e.netWorth, 0);
  EXPECT_FALSE(parseHallOfFameLine("short", &e));
}

}  // namespace
}  // namespace vt
