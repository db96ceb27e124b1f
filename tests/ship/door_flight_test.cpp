// A captain flies his ship in a real run of the door: he logs in, boards, warps and moves, leaves
// the ship and quits; the player file and the galaxy map on disk then hold the new place, with the ship
// on the map exactly once.
#include <gtest/gtest.h>

#include "store/player_record.h"
#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

struct ShipPlace {
  int galaxy = 0, sector = 0, cell = 0;
  int cellsHoldingShip = 0;  // in the whole galaxy
};

// Where the map puts the first player's ship.
ShipPlace placeOfFirstShip(const std::string& dir) {
  std::string players = testing::readFileBytes(dir + "/Player.dta");
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(players.data()), players.size(), t);
  ShipPlace p;
  p.galaxy = t[1].Galaxy;
  p.sector = t[1].Sector;
  std::string map = testing::readFileBytes(dir + "/Galaxy.dta");
  for (int sector = 1; sector <= 50; ++sector)
    for (int cell = 1; cell <= 48; ++cell) {
      std::size_t at = ((static_cast<std::size_t>(p.galaxy - 1) * 50 + (sector - 1)) * 48 + (cell - 1)) * 5;
      if (at + 5 > map.size()) continue;
      int recordNo = static_cast<uint8_t>(map[at]) | (static_cast<uint8_t>(map[at + 1]) << 8);
      if (map[at + 2] == 1 && recordNo == t[1].ShipNo) {
        ++p.cellsHoldingShip;
        if (sector == p.sector) p.cell = cell;
      }
    }
  return p;
}

bool expect(ScriptedCaller& c, std::string_view text) {
  if (c.waitForText(text)) return true;
  ADD_FAILURE() << "never saw \"" << text << "\"; the screen:\n" << c.screenText();
  return false;
}

TEST(DoorFlight, CaptainBoardsMovesAndLeavesTheShipWhereHeFlewIt) {
  std::string dir = testing::makeTempDir("vt4471-flight");
  ASSERT_TRUE(testing::makeUniverse(dir, 5));
  testing::installLocalNode(dir);
  const std::vector<std::string> args = {"/STDIO", "john", "smith"};

  // One visit: to the main menu, aboard, the keys, out of the ship and back to the BBS.
  auto flight = [&](bool stranger, const std::string& keysAboard) {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, args);
    if (stranger) {
      ASSERT_TRUE(expect(c, "Who is Requesting a Starship ?"));
      c.type("\r");
      ASSERT_TRUE(expect(c, "What Will You Name Your Ship ?"));
      c.type("Enterprise\r");
    }
    ASSERT_TRUE(expect(c, "Would You Like to Use ANSI SOUND??"));
    c.type("n");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("B");
    ASSERT_TRUE(expect(c, "Radar Scan"));
    ASSERT_TRUE(expect(c, "<Navigation>"));
    for (char key : keysAboard) {
      std::string before = c.screenText();
      c.type(std::string(1, key));
      // Each command redraws part of the console before the next key goes in.
      c.waitFor([&](const testing::VtermScreen& s) { return s.text() != before; }, 5000);
    }
    c.type("X");
    ASSERT_TRUE(expect(c, "Do You Want Exit Your Ship ??"));
    c.type("Y");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("Q");
    ASSERT_TRUE(expect(c, "Returning to"));
    ASSERT_EQ(c.waitForExit(), 0);
  };

  // A new ship first stands on the map when its captain leaves it.
  flight(true, "");
  ShipPlace before = placeOfFirstShip(dir);
  ASSERT_EQ(before.cellsHoldingShip, 1);
  ASSERT_NE(before.cell, 0);

  // A warp to the next sector, then steps the way the ship points (an object ahead may stop those).
  flight(false, "S666");
  ShipPlace after = placeOfFirstShip(dir);
  EXPECT_EQ(after.cellsHoldingShip, 1);
  EXPECT_NE(after.cell, 0) << "the ship is not in the sector the player file names";
  EXPECT_TRUE(after.galaxy != before.galaxy || after.sector != before.sector)
      << "galaxy " << before.galaxy << " sector " << before.sector << " cell " << before.cell;
  testing::removeTree(dir);
}

}  // namespace
}  // namespace vt
