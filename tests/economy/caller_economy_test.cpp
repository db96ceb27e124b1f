// A caller over a real link plays the economy in real runs of the door: he sells at a port, buys at a
// starbase, names his planet and sets up its production, and collects its yield on the next day; a
// second captain holds all three Prime Objectives with an Imperial and wins.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/hall_of_fame.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

// All calls use the same arguments, so the door finds the same player again on each of them. The
// tests rely on him having slot 1.
const std::vector<std::string> kArgs = {"/STDIO", "john", "smith"};

// The account moved by `delta`, allowing for the tax inspector's fines (a tenth of the account each),
// which a pass through the main menu may bring before or after the trade.
bool paid(double before, double delta, double after) {
  // Up to two fines are allowed for. With 1000 before and a delta of 8000 the accepted results are
  // 9000 without a fine, 8900 or 8100 with one, and 8810, 8010 or 7290 with two, depending on
  // whether each fell before or after the trade.
  auto fine = [](double x) { return x - x / 10; };
  for (double c : {before + delta, fine(before) + delta, fine(before + delta), fine(fine(before)) + delta,
                   fine(fine(before) + delta), fine(fine(before + delta))})
    if (std::abs(c - after) < 0.01) return true;
  return false;
}

// A failure records the screen as it stood, which is the only clue to where the dialogue went
// astray. The result is returned so that callers can stop with ASSERT_TRUE instead of typing into
// the wrong prompt.
bool expect(ScriptedCaller& c, std::string_view text) {
  if (c.waitForText(text)) return true;
  ADD_FAILURE() << "never saw \"" << text << "\"; the screen:\n" << c.screenText();
  return false;
}

// The store working on the game directory between two visits, as a sysop's tool would.
class Universe {
 public:
  // The environment is installed before the players are loaded, and old state is dropped first so
  // that nothing from an earlier visit survives. Keep each Universe in its own block that ends
  // before a door run starts: the player table is saved only by the destructor.
  explicit Universe(const std::string& dir) : env_(newPosixEnv(dir)) {
    setEnv(env_.get());
    resetStoreState();
    loadPlayers();
  }
  // The save needs the environment still installed. The pointer is cleared in the body because
  // env_ itself is destroyed only after the body has finished.
  ~Universe() {
    purgeAndSavePlayers();
    resetStoreState();
    setEnv(nullptr);
  }
  // This is a reference into the loaded table, so changes made through it reach the file when the
  // Universe closes. Ships, other objects and maps are written at once.
  PlayerRecord& player() { return storeState().players[1]; }
  // The result is a copy; a change to it counts only after saveShip.
  ObjectRecord ship() {
    ObjectRecord s;
    readObjectRecord(ObjectKind::Ship, player().ShipNo, s);
    return s;
  }
  void saveShip(const ObjectRecord& s) { ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, s).ok()); }
  // The player's sector emptied but for his ship in cell 13 and `kind` (record `no`) in cell 14, ahead.
  void standBefore(ObjectKind kind, uint16_t no, OwnerCode owner) {
    // The map is read, changed and written here, so any other copy of this galaxy held by the
    // caller is out of date afterwards. Whatever stood in the sector is gone from the map, though
    // its record is not touched.
    GalaxyMap m;
    readGalaxy(player().Galaxy, m);
    for (int c = 1; c <= kCellsPerSector; ++c) m.at(player().Sector, c) = MapCell{};
    m.at(player().Sector, 13) = MapCell{static_cast<uint16_t>(player().ShipNo), ObjectKind::Ship, 0, 1};
    m.at(player().Sector, 14) = MapCell{no, kind, 0, owner};
    writeGalaxy(m);
    player().Heading = '6';
  }
  // The number in the given fields is ignored and a newly allocated one takes its place. The
  // caller needs the returned number to put the object on the map.
  uint16_t newRecord(ObjectKind kind, const ObjectRecord& fields) {
    ObjectRecord r = fields;
    r.RecordNo = allocateRecordNo(kind);
    EXPECT_TRUE(writeObjectRecord(kind, r).ok());
    return r.RecordNo;
  }
  static ObjectRecord record(ObjectKind kind, int n) {
    ObjectRecord r;
    readObjectRecord(kind, n, r);
    return r;
  }
  // The next game day for this player: he last played yesterday.
  void lastPlayedYesterday() {
    // A day is taken as 86400 seconds, and the date is written in the form month/day/two-digit
    // year in local time.
    const std::time_t t = std::time(nullptr) - 86400;
    char date[16];
    std::strftime(date, sizeof date, "%m/%d/%y", std::localtime(&t));
    player().LastPlayed = date;
  }

 private:
  std::unique_ptr<Env> env_;
};

// One visit: to the main menu, aboard, `aboard` runs, out of the ship and back to the BBS.
void visitAboard(const std::string& dir, const std::function<void(ScriptedCaller&)>& aboard) {
  // The assertions in here leave only this function, and those in the callback leave only the
  // callback; the test itself goes on to its next check.
  ScriptedCaller c(ScriptedCaller::Line::StdioPty);
  c.start(dir, kArgs);
  ASSERT_TRUE(expect(c, "Would You Like to Use ANSI SOUND??"));
  c.type("n");
  ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
  c.type("B");
  ASSERT_TRUE(expect(c, "<Navigation>"));
  // The callback starts at the navigation prompt and must return there, since the X that follows
  // is meant for that prompt.
  aboard(c);
  ASSERT_TRUE(expect(c, "<Navigation>"));
  c.type("X");
  ASSERT_TRUE(expect(c, "Do You Want Exit Your Ship ??"));
  c.type("Y");
  ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
  c.type("Q");
  // Waiting for the exit ensures the door has finished with its files before the test opens them.
  ASSERT_EQ(c.waitForExit(), 0);
}

class CallerEconomy : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-economy");
    ASSERT_TRUE(testing::makeUniverse(dir, 7));
    testing::installLocalNode(dir);
    // This first call creates the player and quits, so that slot 1 and his ship exist when a
    // Universe is opened.
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, kArgs);
    ASSERT_TRUE(testing::newPlayerQuits(c));
    ASSERT_EQ(c.waitForExit(), 0);
  }
  void TearDown() override { testing::removeTree(dir); }
  std::string dir;
};

// Each stage prepares the files in a Universe, closes it, plays one visit, and opens another to
// compare the records. The numbers of port, starbase and planet are kept outside the blocks
// because later stages need them.
TEST_F(CallerEconomy, SellsBuysDevelopsHisPlanetAndCollectsNextDay) {
  uint16_t port = 0, starbase = 0, planet = 0;
  double credits = 0;
  {
    Universe u(dir);
    ObjectRecord p;
    p.Name = "Trader Joe";
    p.Owner = owner::kFerrengi;
    port = u.newRecord(ObjectKind::Port, p);
    u.standBefore(ObjectKind::Port, port, owner::kFerrengi);
    ObjectRecord s = u.ship();
    for (int i = 1; i <= 6; ++i) s.Items[i] = 0;  // Photons are the first goods offered
    // The ten photons are the upper limit that the selling prompt must show.
    s.item(ItemKind::Photons) = 10;
    u.saveShip(s);
    credits = u.player().Credits;
  }
  visitAboard(dir, [](ScriptedCaller& c) {
    c.type("O");
    ASSERT_TRUE(expect(c, "<Port Command>"));
    c.type("S");
    ASSERT_TRUE(expect(c, "Sell Photons"));
    c.type("y");
    ASSERT_TRUE(expect(c, "Sell Your Photons For $2,000 each ?"));
    c.type("y");
    ASSERT_TRUE(expect(c, "How Many Do You Want to Sell  ? (M=Max) [0 - 10]"));
    // Four at 2,000 credits bring 8,000, leaving six on the ship and putting four into the port,
    // which started with none.
    c.type("4\r");
    ASSERT_TRUE(expect(c, "Transaction Complete."));
    c.type("\r");
    ASSERT_TRUE(expect(c, "<Port Command>"));
    c.type("X");
  });
  {
    Universe u(dir);
    EXPECT_EQ(Universe::record(ObjectKind::Port, port).item(ItemKind::Photons), 4);
    EXPECT_EQ(u.ship().item(ItemKind::Photons), 6);
    EXPECT_TRUE(paid(credits, 8000, u.player().Credits)) << u.player().Credits;
    // The balance is read again after each stage, so a fine already taken does not count against
    // the next one.
    credits = u.player().Credits;
    ObjectRecord b;
    b.Name = "Deep Space Nine";
    b.Owner = owner::kFederation;
    b.item(ItemKind::FuelUnits) = 500;
    starbase = u.newRecord(ObjectKind::Starbase, b);
    u.standBefore(ObjectKind::Starbase, starbase, owner::kFederation);
  }
  visitAboard(dir, [](ScriptedCaller& c) {
    c.type("B");
    ASSERT_TRUE(expect(c, "<StarBase Command>"));
    c.type("B");
    ASSERT_TRUE(expect(c, "Buy Fuel Units"));
    c.type("y");
    ASSERT_TRUE(expect(c, "Buy Our Fuel Units For $5 each ?"));
    c.type("y");
    ASSERT_TRUE(expect(c, "How Many Do You Want to Buy ? (M=Max) [0 - 500]"));
    // Fifty units at 5 credits cost 250 and leave 450 of the starbase's 500.
    c.type("50\r");
    ASSERT_TRUE(expect(c, "Transaction Complete."));
    c.type("\r");
    ASSERT_TRUE(expect(c, "<StarBase Command>"));
    c.type("X");
  });
  uint16_t fuel = 0;
  {
    Universe u(dir);
    EXPECT_EQ(Universe::record(ObjectKind::Starbase, starbase).item(ItemKind::FuelUnits), 450);
    EXPECT_TRUE(paid(credits, -250, u.player().Credits)) << u.player().Credits;
    credits = u.player().Credits;
    fuel = u.ship().item(ItemKind::FuelUnits);
    // Only a lower bound is checked, because the ship may have had fuel of its own. The exact
    // figure is kept for comparison after the next day.
    EXPECT_GE(fuel, 50);
    ObjectRecord w;
    w.Name = "Barren Rock";
    w.Owner = 1;
    // A strength other than 1 is needed here to show that starting production resets it to 1.
    w.Strength = 10;
    // Fifty crew and fifty guards are what the next day's rate of 2 is worked out from.
    w.item(ItemKind::CrewMembers) = 50;
    w.item(ItemKind::Guards) = 50;
    planet = u.newRecord(ObjectKind::Planet, w);
    u.standBefore(ObjectKind::Planet, planet, 1);
  }
  visitAboard(dir, [](ScriptedCaller& c) {
    c.type("P");
    ASSERT_TRUE(expect(c, "<Planet Command>"));
    c.type("N");
    ASSERT_TRUE(expect(c, "What Will You Name This Planet ? [15 chars] >"));
    c.type("new vulcan\r");
    ASSERT_TRUE(expect(c, "<Planet Command>"));
    c.type("S");
    ASSERT_TRUE(expect(c, "Selection ? (X=Exit)"));
    c.type("m");
    ASSERT_TRUE(expect(c, "Military Production begins."));
    c.type("\r");
    ASSERT_TRUE(expect(c, "<Planet Command>"));
    c.type("X");
  });
  {
    Universe u(dir);
    const ObjectRecord w = Universe::record(ObjectKind::Planet, planet);
    // Only the ten letters of the name are compared, so padding after them does not matter. They
    // were typed in small letters and stored with capitals.
    EXPECT_EQ(w.Name.str().substr(0, 10), "New Vulcan");
    EXPECT_EQ(w.Class, 1);
    EXPECT_EQ(w.Strength, 1);
    u.lastPlayedYesterday();
  }
  // The next day: rate 1 + (50 + 50) / 100 = 2, revenue 1 * 2 + 50.
  {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, kArgs);
    ASSERT_TRUE(expect(c, "Would You Like to Use ANSI SOUND??"));
    c.type("n");
    // The tax notice may come before the planet's report, so either text ends the wait; waiting
    // for the report alone would stall at the notice.
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) {
      const std::string t = s.text();
      return t.find("Revenue Generated") != std::string::npos || t.find("For Non-Payment") != std::string::npos;
    }));
    if (c.sees("For Non-Payment")) {
      c.type("\r");
      ASSERT_TRUE(expect(c, "Revenue Generated"));
    }
    EXPECT_TRUE(c.sees("Planet New Vulcan"));
    EXPECT_TRUE(c.sees("Military Production Rate :  2%"));
    EXPECT_TRUE(c.sees("Revenue Generated  : 52 Credits"));
    // The arrival's closing key, then the messages and the news, each waiting for Enter.
    for (int pauses = 0; pauses < 6 && !c.sees("Selection? =>"); ++pauses) {
      // The number of pauses varies, so Enter is sent until the menu shows, six times at most.
      // Waiting for the screen to change keeps a second Enter from being sent before the first has
      // taken effect.
      const std::string before = c.screenText();
      c.type("\r");
      c.waitFor([&](const testing::VtermScreen& s) { return s.text() != before; }, 5000);
    }
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("Q");
    ASSERT_EQ(c.waitForExit(), 0);
  }
  Universe u(dir);
  const ObjectRecord w = Universe::record(ObjectKind::Planet, planet);
  EXPECT_EQ(w.item(ItemKind::Revenue), 2);
  EXPECT_EQ(w.item(ItemKind::Credits), 2);
  // 52 credits and, with no planet to his name before, no odd jobs.
  EXPECT_TRUE(paid(credits, 52, u.player().Credits)) << u.player().Credits;
  EXPECT_GT(u.ship().item(ItemKind::FuelUnits), fuel);  // the night's 500
}

TEST_F(CallerEconomy, AllThreePrimeObjectivesAndAnImperialWin) {
  // The galaxy is kept with each record number so that both the record and its map cell can be
  // checked after the win.
  std::vector<std::pair<uint16_t, int>> objectives;  // record, galaxy
  uint16_t own = 0;
  // His position is copied now because winning clears his player record.
  int galaxy = 0, sector = 0;
  {
    Universe u(dir);
    galaxy = u.player().Galaxy;
    sector = u.player().Sector;
    GalaxyMap m;
    for (int g = 1; g <= kGalaxies && objectives.size() < 3; ++g) {
      readGalaxy(g, m);
      bool changed = false;
      for (int i = 0; i < kCellsPerGalaxy; ++i) {
        MapCell& cell = m.cells[i];
        // The cells are counted from 0 and the sectors from 1, so the first kCellsPerSector cells
        // give sector 1. An objective in his own sector is passed over, as standBefore would wipe
        // its cell.
        const bool hisSector = g == galaxy && i / kCellsPerSector + 1 == sector;  // emptied below
        if (cell.Kind == ObjectKind::Planet && cell.Owner == owner::kUnheldObjective && objectives.size() < 3 &&
            !hisSector) {
          ObjectRecord p = Universe::record(ObjectKind::Planet, cell.RecordNo);
          p.Owner = owner::objectiveHeldBy(1);
          ASSERT_TRUE(writeObjectRecord(ObjectKind::Planet, p).ok());
          // The owner stands both in the planet's record and in its map cell, and the two have to
          // agree.
          cell.Owner = p.Owner;
          objectives.push_back({cell.RecordNo, g});
          changed = true;
        }
      }
      if (changed) writeGalaxy(m);
    }
    ASSERT_EQ(objectives.size(), 3u) << "the universe has three Prime Objectives";
    ObjectRecord w;
    w.Name = "Homestead";
    w.Owner = 1;
    own = u.newRecord(ObjectKind::Planet, w);
    // This comes after the loop because it reads the map afresh; writing the loop's copy later
    // would bring the old sector back.
    u.standBefore(ObjectKind::Planet, own, 1);
    ObjectRecord s = u.ship();
    // Holding the objectives is not the whole condition; the ship must be of this class as well.
    s.Class = 6;
    u.saveShip(s);
    // The win is found on arrival, so the call has to count as a new day.
    u.lastPlayedYesterday();
  }
  {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, kArgs);
    ASSERT_TRUE(expect(c, "Would You Like to Use ANSI SOUND??"));
    c.type("n");
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) {
      const std::string t = s.text();
      return t.find("Congratulations") != std::string::npos || t.find("For Non-Payment") != std::string::npos;
    }, 60000));
    if (c.sees("For Non-Payment")) {
      c.type("\r");
      ASSERT_TRUE(c.waitForText("Congratulations", 60000)) << c.screenText();
    }
    // The transcript holds everything sent during the call, so these lines are found even when
    // they have left the screen.
    EXPECT_NE(c.transcript().find("YOU WON !!"), std::string::npos);
    EXPECT_NE(c.transcript().find("KEY PLANET.. Primary Objective  #3."), std::string::npos);
    c.type("\r");
    // No command is typed after the Enter: the game ends the call by itself once he has won.
    ASSERT_EQ(c.waitForExit(30000), 0);
  }
  {
    Universe u(dir);
    // A player number of 0 marks the slot as empty again.
    EXPECT_EQ(u.player().PlayerNo, 0);
    EXPECT_NE(hallOfFameEntry(1).find("John Smith"), std::string::npos) << hallOfFameEntry(1);
    std::string news;
    ASSERT_TRUE(env().fileExists("Vt4471.Nws"));
    EXPECT_TRUE(readWholeFile("Vt4471.Nws", &news).ok());
    EXPECT_NE(news.find(" 1 1 11 1 " + std::to_string(galaxy) + " "), std::string::npos) << news;
    GalaxyMap m;
    for (auto [no, g] : objectives) {
      EXPECT_EQ(Universe::record(ObjectKind::Planet, no).Owner, owner::kUnheldObjective);
      readGalaxy(g, m);
      // The check fails both when the planet is missing from the map and when its cell still names
      // another owner.
      bool found = false;
      for (const MapCell& cell : m.cells)
        if (cell.Kind == ObjectKind::Planet && cell.RecordNo == no) found = cell.Owner == owner::kUnheldObjective;
      EXPECT_TRUE(found) << no;
    }
    const OwnerCode was = Universe::record(ObjectKind::Planet, own).Owner;
    // The homestead passes to an owner that is not a player, but which one is not fixed, so a
    // range is accepted here and the map cell is then held to the same value.
    EXPECT_TRUE(was <= 0 && was >= -5) << int(was);
    readGalaxy(galaxy, m);
    EXPECT_EQ(m.at(sector, 14).Owner, was);
  }
  // His next call makes him a new player.
  ScriptedCaller c(ScriptedCaller::Line::StdioPty);
  c.start(dir, kArgs);
  EXPECT_TRUE(testing::newPlayerQuits(c));
  EXPECT_EQ(c.waitForExit(), 0);
}

}  // namespace
}  // namespace vt
