// The computer menu over a real link: scans and their paging, the inventories, the item dialogs and
// self destruct, as the caller's terminal shows them and as the files hold them afterwards.
#include <string>

#include "door/recently_traded.h"
#include "ship/computer_menu.h"
#include "ship/item_dialogs.h"
#include "warship_fixture.h"

namespace vt {
namespace {

// Keys are queued for a simulated caller, the computer menu or an item dialog runs until it
// returns, and the terminal screen, the shared store state and the files are then compared with
// what is expected. Objects are put in place before board, and keys are queued before the menu
// call, because that call does not return until the menu ends. Anything visible only in between,
// such as a listing held at a pause, is captured by a timed callback. SelfDestruct builds on the
// same setup with a planet in another galaxy.
class Computer : public Warship {
 protected:
  // Runs the menu with the keys typed, checking the screen at `checkMs` (when the caller sits at a pause).
  uint8_t run(const std::string& k, int64_t checkMs = 0, std::function<void()> check = {}) {
    keys(k);
    // The callback runs while computerMenu is still busy. It calls show first so that the check
    // sees the screen as it stands at that moment.
    if (check) link.waiter.after(checkMs, [this, check] {
      show();
      check();
    });
    return computerMenu(ctx);
  }
};

TEST_F(Computer, SectorScanPagesAfterFourLinesAndSkipsCloakedShips) {
  putObject(ObjectKind::Ship, 2, 10, 1, owner::kKlingons);
  putObject(ObjectKind::Port, 1, 10, 2, owner::kFerrengi);
  putObject(ObjectKind::Planet, 1, 10, 3, 1);
  putDevice(ObjectKind::Mine, 1, 10, 4, owner::kRomulans);
  // The code from objectiveHeldBy(1) differs from plain owner 1, and it is what puts "Primary
  // Objective" into the row expected below.
  putObject(ObjectKind::Starbase, 1, 10, 5, owner::objectiveHeldBy(1));
  putCell(5, 10, 6, MapCell{3, ObjectKind::Ship, 1, -3});  // cloaked
  board();
  // Each flag starts at the value that fails its check, so a callback that did not run cannot pass
  // the test.
  bool paused = false, fifth = false, sixth = true;
  // S, then "Y" at "More", then a key for the closing pause, then X.
  const uint8_t next = run("SY X", 320, [&] {
    paused = screen.shows("Press [ENTER]");
    fifth = screen.shows("Starbase Primary Objective Owned by John At Location 5.");
    sixth = screen.shows("At Location 6.");
  });
  EXPECT_EQ(next, 'N');
  EXPECT_TRUE(paused);
  EXPECT_TRUE(fifth);
  EXPECT_FALSE(sixth);
}

TEST_F(Computer, AnswerNoAtMoreEndsTheListingWithoutThePause) {
  // Ships 2 to 7 go in cells 1 to 6, which leaves number 1 to the player's own ship. Six rows are
  // more than the four of a page, so the More question comes up.
  for (int cell = 1; cell <= 6; ++cell) putObject(ObjectKind::Ship, static_cast<uint16_t>(cell + 1), 10, cell, -3);
  board();
  bool asked = false;
  // "n" at More: the next key (X) already reaches the menu.
  const uint8_t next = run("SnX", 200, [&] { asked = screen.shows("More  [Y,n,q]"); });
  EXPECT_TRUE(asked);
  EXPECT_EQ(next, 'N');
}

TEST_F(Computer, GalaxyScanShowsCloakedShipsAndBlackHoles) {
  // The three objects lie in sectors 3, 40 and 12, so a scan confined to one sector would miss at
  // least two of them.
  putCell(5, 3, 9, MapCell{7, ObjectKind::Ship, 1, -3});
  // Owner 0 stands for neither a player nor a race, and the row says Un-Known.
  putCell(5, 40, 1, MapCell{2, ObjectKind::BlakHole, 0, 0});
  putObject(ObjectKind::Port, 4, 12, 7, owner::kKlingons);
  board();
  std::string rows;
  const uint8_t next = run("G X", 200, [&] { rows = screen.text(); });
  EXPECT_EQ(next, 'N');
  EXPECT_NE(rows.find("#7 Ship Cloaked."), std::string::npos) << rows;
  EXPECT_NE(rows.find("#4 Port Controlled by The Klingons in Sector 12."), std::string::npos) << rows;
  EXPECT_NE(rows.find("#2 BlakHole Deployed by Un-Known in Sector 40."), std::string::npos) << rows;
}

TEST_F(Computer, EmptySectorSaysSo) {
  board();
  bool said = false;
  run("S X", 200, [&] { said = screen.shows("No Entities Found in this Sector."); });
  EXPECT_TRUE(said);
}

TEST_F(Computer, VesselScanNamesTheClassAndListsTheHold) {
  struct Case {
    uint8_t cls;
    const char* shown;
  };
  // Both passes rewrite ship 2 with another class and board again, so the second scan has to show
  // the new record and not the first.
  for (const Case& c : {Case{5, "Ship Type : Galaxy Class Star Cruiser"}, Case{2, "Ship Type : Explorer Class Cruiser"}}) {
    ObjectRecord r = putObject(ObjectKind::Ship, 2, 10, 21, owner::kFederation);
    r.Class = c.cls;
    r.item(ItemKind::CrewMembers) = 120;
    r.item(ItemKind::SpaceMines) = 3;
    r.item(ItemKind::Phasors) = 999;  // a status item: not listed
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, r).ok());
    board();
    std::string text;
    run("V X", 200, [&] { text = screen.text(); });
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    // Name and count fill 24 columns with the count at the right: 12 letters, 9 spaces and 3
    // digits here, 11 letters, 12 spaces and 1 digit for the mines.
    EXPECT_NE(text.find("Crew Members         120"), std::string::npos) << text;
    EXPECT_NE(text.find("Space Mines            3"), std::string::npos) << text;
    // Only the first 50 columns of rows 17 to 22 are searched, so the word may stand elsewhere on
    // the screen.
    for (int r = 17; r <= 22; ++r) EXPECT_EQ(screen.row(r).substr(0, 50).find("Phasors"), std::string::npos) << r;
  }
}

TEST_F(Computer, ScansOfMissingObjectsSayNotFound) {
  board();
  bool planet = false;
  // No spare key stands between P, V and X: a not-found reply that waited for a key would swallow
  // the next command.
  EXPECT_EQ(run("PVX", 200, [&] { planet = screen.shows("Planet Not Found."); }), 'N');
  show();
  EXPECT_TRUE(planet);
  EXPECT_TRUE(screen.shows("Vessel Not Found."));
}

TEST_F(Computer, UniversalInventoryFindsHoldingsInEveryGalaxyAndComesBackHome) {
  putCell(3, 7, 1, MapCell{11, ObjectKind::Planet, 0, 1});
  // A planet held as an objective carries another owner code than 1, so the search has to
  // recognise both forms as the player's.
  putCell(99, 50, 48, MapCell{12, ObjectKind::Planet, 0, owner::objectiveHeldBy(1)});
  putCell(4, 1, 1, MapCell{13, ObjectKind::Planet, 0, 2});     // another player's
  putCell(6, 1, 1, MapCell{14, ObjectKind::Port, 0, 1});       // not a planet
  board();
  // A move made in memory only (an approaching ship) reaches the file before the search.
  storeState().galaxy.at(10, 40) = MapCell{9, ObjectKind::Ship, 0, -3};
  std::string text;
  const uint8_t next = run("IUP X", 500, [&] { text = screen.text(); });
  EXPECT_EQ(next, 'N');
  EXPECT_NE(text.find("#11 Planet in Galaxy 3,   Sector 7."), std::string::npos) << text;
  EXPECT_NE(text.find("#12 Planet Prime Objective in Galaxy 99,   Sector 50."), std::string::npos) << text;
  EXPECT_EQ(text.find("#13"), std::string::npos);
  EXPECT_EQ(text.find("#14"), std::string::npos);
  EXPECT_NE(text.find("End Of List."), std::string::npos);
  // The search goes through other galaxies, and the map in memory must be galaxy 5 again, or later
  // moves would land on the wrong map.
  EXPECT_EQ(storeState().galaxy.GalaxyNo, 5);
  GalaxyMap disk;
  readGalaxy(5, disk);
  EXPECT_EQ(disk.at(10, 40).RecordNo, 9);
  EXPECT_EQ(storeState().galaxy.at(10, 40).RecordNo, 9);
}

TEST_F(Computer, OnBoardInventoryListsInThreeColumns) {
  StoreState& st = storeState();
  // Each count equals its item number, so a row tells which item it holds. The eleven items split
  // into 1, 2, 3, 4, 8, then 9, 10, 11, 13, 14, then 20, which puts 1, 9 and 20 on row 18.
  for (int i : {1, 2, 3, 4, 8, 9, 10, 11, 13, 14, 20}) st.ship.Items[i] = static_cast<uint16_t>(i);
  board();
  std::string text;
  run("IO X", 300, [&] { text = screen.text(); });
  const std::string r18 = screen.row(18);
  EXPECT_NE(text.find("Your On-Board Inventory"), std::string::npos);
  // The first five down column 1, the next five from column 27, the rest from 54, each from row 18.
  EXPECT_EQ(r18.substr(0, 24), "Crew Members           1") << r18;
  // Offsets count from 0, so 26 is column 27 and 53 is column 54.
  EXPECT_EQ(r18.substr(26, 24), "ShockWaves             9") << r18;
  EXPECT_EQ(r18.substr(53, 24), "Construction Kits     20") << r18;
}

TEST_F(Computer, ItemChooser) {
  ItemArray counts{};
  // Nothing allowed in stock: 0 at once, nothing written.
  counts[toInt(ItemKind::Photons)] = 4;
  // Photons are in stock but outside the on-board set, so they do not count as something to offer.
  EXPECT_EQ(chooseItem("Sell", counts, ItemSet::OnBoardInventory, false, ctx), 0);
  EXPECT_EQ(link.callerReads(), "");

  counts[1] = 10;
  counts[2] = 10;
  counts[3] = 10;
  keys("nq");
  EXPECT_EQ(chooseItem("Sell", counts, ItemSet::OnBoardInventory, false, ctx), 0);
  // The n passes over item 1 and the y takes item 2; in the call before, q after the n gave 0.
  keys("ny");
  EXPECT_EQ(chooseItem("Sell", counts, ItemSet::OnBoardInventory, false, ctx), 2);
  markRecentlyTraded(1);
  // With item 1 marked as traded, item 2 is returned without another n being typed.
  EXPECT_EQ(chooseItem("Sell", counts, ItemSet::OnBoardInventory, true, ctx), 2);
  // The marks are not tied to ctx, so they are cleared here to keep them out of later tests.
  clearRecentlyTraded();
  show();
  EXPECT_TRUE(screen.shows("Select Which Item to Sell.."));
}

// Gives player 1 a planet in galaxy 3, away from his ship, to show what self destruct does to
// distant holdings. The owner goes into both the map cell and the record, and boarding comes last
// so that it finds everything in place.
class SelfDestruct : public Computer {
 protected:
  void SetUp() override {
    Computer::SetUp();
    putCell(3, 7, 1, MapCell{11, ObjectKind::Planet, 0, 1});
    ObjectRecord planet;
    planet.RecordNo = 11;
    planet.Owner = 1;
    planet.Name = "Home";
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Planet, planet).ok());
    board();
  }
};

TEST_F(SelfDestruct, AKeyDuringTheCountdownLeavesThePlayerAlive) {
  keys("DY");
  bool counting = false;
  // Looks at 2.5 seconds, before the z at 4 seconds stops the countdown and the X at 5 seconds
  // leaves the menu.
  link.waiter.after(2500, [&] {
    counting = shows("Seconds Until Self Destruct.....");
    if (!counting) ADD_FAILURE() << screen.text();
  });
  keys("z", 4000);  // some seconds into the countdown
  keys("X", 5000);
  EXPECT_EQ(computerMenu(ctx), 'N');
  EXPECT_TRUE(counting);
  EXPECT_FALSE(ctx.hangUp);
  EXPECT_EQ(storeState().player.PlayerNo, 1);
  ObjectRecord planet;
  readObjectRecord(ObjectKind::Planet, 11, planet);
  EXPECT_EQ(planet.Owner, 1);
}

TEST_F(SelfDestruct, AtZeroThePlayerLeavesTheUniverse) {
  keys("DY");
  // No key follows the Y, so the countdown runs out. The menu then returns 0 instead of the N of a
  // normal exit, and hangUp is set.
  EXPECT_EQ(computerMenu(ctx), 0);
  show();
  EXPECT_TRUE(ctx.hangUp);
  EXPECT_TRUE(screen.shows("You Are Dead !"));
  loadPlayers();
  EXPECT_EQ(storeState().players[1].PlayerNo, 0);  // the slot is free
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Ship, 1));
  ObjectRecord planet;
  readObjectRecord(ObjectKind::Planet, 11, planet);
  EXPECT_LE(planet.Owner, 0);  // nobody or a computer race, never another player
  EXPECT_GE(planet.Owner, owner::kFerrengi);
  GalaxyMap g3;
  readGalaxy(3, g3);
  // The new owner may be one of several codes, so the map cell is compared with whatever the
  // record received.
  EXPECT_EQ(g3.at(7, 1).Owner, planet.Owner);
}

}  // namespace
}  // namespace vt
