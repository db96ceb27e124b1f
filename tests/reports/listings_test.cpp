// The listings as a caller sees them: paging, and the alliance list with its members.
#include <gtest/gtest.h>

#include "door/emulation.h"
#include "reports/reports.h"
#include "store/alliance_file.h"
#include "store/hall_of_fame.h"
#include "store/store_state.h"
#include "support/link_fixture.h"

namespace vt {
namespace {

// Searching again one character after the last match lets overlapping matches count: "aa" is found
// twice in "aaa". Text without a match gives 0.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

// The store state lies outside the fixture and outlives a test, so it is reset both before and
// after; otherwise players seated by one test would turn up in the next one's listing.
class Listings : public ::testing::Test {
 protected:
  void SetUp() override {
    f.ctx.emulation = ansiEmulation();
    resetStoreState();
    resetAllianceRun();
  }
  void TearDown() override { resetStoreState(); }
  void seat(int slot, const std::string& alias, double credits, uint8_t alliance = 0) {
    PlayerRecord& p = storeState().players[slot];
    p.PlayerNo = slot;
    p.UserName = alias;
    p.Alias = alias;
    p.Credits = credits;
    p.Alliance = alliance;
    p.LastPlayed = "12/16/26";
    // The count is raised but not lowered, so slots may be seated in any order. It is a uint8_t,
    // so a slot above 255 would be cut short.
    if (slot > storeState().playerCount) storeState().playerCount = static_cast<uint8_t>(slot);
  }
  testing::LinkFixture f;
};

TEST_F(Listings, NineteenPlayersAskForMoreOnceAfterTheEighteenth) {
  // Credits rise with the slot, so ranks run backwards: Player19 with 19,000 is row 1 and Player1
  // with 1,000 is row 19.
  for (int i = 1; i <= 19; ++i) seat(i, "Player" + std::to_string(i), 1000.0 * i);
  f.callerTypes("\r\r");
  showRankings(f.ctx);
  std::string seen = f.callerReads();
  EXPECT_EQ(count(seen, "More "), 1);
  std::size_t more = seen.find("More ");
  // Richest first; the 18th row comes before the question, the 19th after it.
  EXPECT_LT(seen.find("Player19 "), seen.find("Player18 "));
  EXPECT_LT(seen.find("  18.  "), more);
  EXPECT_GT(seen.find("  19.  "), more);
  EXPECT_FALSE(f.ctx.hangUp);
}

// The news of a win names the hall-of-fame entry by its line; the listing numbers it the same, blank
// lines (a hand-edited file) included.
TEST_F(Listings, HallOfFameNumbersAreTheNewsNumbers) {
  // This blank line takes number 1, which makes Annie entry 2 and Bobby entry 3.
  f.env.writeFile("Vt4471.HOF", "\r\n");
  appendHallOfFame("Ann Able", "Annie", 1e6);
  int entry = appendHallOfFame("Bob Baker", "Bobby", 2e6);
  ASSERT_EQ(entry, 3);
  EXPECT_EQ(hallOfFameEntry(entry).substr(0, 9), "Bob Baker");
  f.callerTypes("\r");
  showHallOfFame(f.ctx);
  std::string seen = f.callerReads();
  EXPECT_NE(seen.find("   3.  \x1b[0;1;31mBobby"), std::string::npos) << seen;
  EXPECT_NE(seen.find("   2.  \x1b[0;1;31mAnnie"), std::string::npos) << seen;
}

TEST_F(Listings, AnsweringNoStopsTheListing) {
  for (int i = 1; i <= 30; ++i) seat(i, "Player" + std::to_string(i), 1000.0 * i);
  // The "n" answers the question after row 18. With 30 players seated, twelve more rows would
  // follow if the answer were ignored.
  f.callerTypes("n\r");
  showRankings(f.ctx);
  std::string seen = f.callerReads();
  EXPECT_NE(seen.find("  18.  "), std::string::npos);
  EXPECT_EQ(seen.find("  19.  "), std::string::npos);
}

TEST_F(Listings, AlliancesListTheirMembersAndAPurgedChiefIsADeadPlayer) {
  seat(1, "Kirk", 500, 1);
  seat(2, "Spock", 700, 1);
  seat(3, "Kor", 100, 2);
  seat(4, "Loner", 50);
  AllianceRecord rec;
  emptyAlliance(rec);
  // The second argument is the chief's slot, here Spock's. Kirk belongs to the alliance through
  // his own record, not through this one.
  writeAlliance(1, 2, 1'000'000, "Starfleet", "pw", "12/01/26", rec);
  emptyAlliance(rec);
  writeAlliance(2, 9, 300, "Empire", "pw", "12/02/26", rec);  // chief 9: nobody
  f.callerTypes("\r");
  showAlliances(f.ctx);
  std::string seen = f.callerReads();
  // Richest alliance member first: Starfleet (1,000,700 each) before the Empire.
  std::size_t starfleet = seen.find("Starfleet");
  // Kor's 100 plus the Empire's treasury of 300 makes 400, well below either Starfleet member.
  std::size_t empire = seen.find("Empire");
  ASSERT_NE(starfleet, std::string::npos);
  ASSERT_NE(empire, std::string::npos);
  EXPECT_LT(starfleet, empire);
  EXPECT_EQ(count(seen, "Starfleet"), 1);
  EXPECT_NE(seen.find("$1,000,000"), std::string::npos);
  // The cursor move of 15 columns is part of the search text, so this matches Spock's line as a
  // member and not his name as chief in the alliance row.
  EXPECT_NE(seen.find("\x1b[15CSpock"), std::string::npos);
  EXPECT_NE(seen.find("\x1b[15CKirk"), std::string::npos);
  EXPECT_NE(seen.find("\x1b[33mDead Player"), std::string::npos);
  EXPECT_EQ(seen.find("Loner"), std::string::npos);
}

}  // namespace
}  // namespace vt
