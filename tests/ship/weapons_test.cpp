// Shots and their consequences: the damage rules against every kind of target, destruction with its
// news, freed number, experience, alignment and wreckage, the launch tube, and targets that another
// node took away while they were on screen.
#include <string>

#include "ship/combat.h"
#include "ship/console_geometry.h"
#include "ship/weapons_menu.h"
#include "store/news.h"
#include "warship_fixture.h"

namespace vt {
namespace {

// Builds on the Warship fixture by putting one target in the cell the ship faces, then comparing
// three views of a shot: the copies in memory in storeState(), the records on disk and the news
// file. A test that changes the target's record after ahead() has to write it and call
// loadCurrentObject() again, because board() has already put the target on screen by then.
class Weapons : public Warship {
 protected:
  // An object straight ahead of the ship (cell 21, heading east), on screen.
  ObjectRecord ahead(ObjectKind kind, OwnerCode owner, uint16_t strength, uint16_t shields = 0, uint16_t no = 2) {
    ObjectRecord r = putObject(kind, no, 10, 21, owner, strength);
    // putObject() takes no shields, so they are added afterwards and the record is written a
    // second time. This has to come before board(), which brings the target up on the console.
    r.item(ItemKind::Shields) = shields;
    EXPECT_TRUE(writeObjectRecord(kind, r).ok());
    board();
    EXPECT_EQ(storeState().objectKind, kind);
    return r;
  }
  // Reads into a fresh record, so the answer comes from the file and not from storeState().object,
  // which may already hold damage that was never saved.
  ObjectRecord onDisk(ObjectKind kind, uint16_t no) {
    ObjectRecord r;
    readObjectRecord(kind, no, r);
    return r;
  }
  // Gives the news as parsed lines. A last line without CR LF still counts, and lines that
  // parseNewsLine() refuses are left out. After such a last line the position passes the end of
  // the text, which ends the loop.
  std::vector<NewsLine> news() {
    std::vector<NewsLine> lines;
    std::string text = newsText();
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      NewsLine l;
      if (parseNewsLine(text.substr(at, end - at), &l)) lines.push_back(l);
      at = end + 2;
    }
    return lines;
  }
};

TEST_F(Weapons, PhotonsKnockOutShieldsThenLifeSupportsHoldTheHull) {
  ObjectRecord r = ahead(ObjectKind::Ship, owner::kKlingons, 800, 70);
  r.item(ItemKind::LifeSupports) = 7000;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, r).ok());
  // The life supports were written after ahead() had shown the ship, so it is loaded again;
  // otherwise the photon would work on a copy without them.
  loadCurrentObject(2, ObjectKind::Ship);
  storeState().ship.item(ItemKind::Photons) = 2;
  firePhoton(ctx);
  EXPECT_EQ(onDisk(ObjectKind::Ship, 2).item(ItemKind::Shields), 0);
  EXPECT_TRUE(shows("Sensors Report that You Damaged 280 Shields"));  // 9 x 30 + 70 div 7
  // The first photon was spent on the shields, so this one reaches the hull of 800. The hull gives
  // way, but the ship survives on its life supports: 7000 are capped at 5000, and all of them are
  // used up.
  firePhoton(ctx);
  const ObjectRecord after = onDisk(ObjectKind::Ship, 2);
  EXPECT_EQ(after.Strength, 5000);  // life supports, at most 5000, became the hull
  EXPECT_EQ(after.item(ItemKind::LifeSupports), 0);
  EXPECT_TRUE(shows("Life Supports"));
  EXPECT_EQ(storeState().ship.item(ItemKind::Photons), 0);
  firePhoton(ctx);  // none left: nothing happens
  EXPECT_EQ(onDisk(ObjectKind::Ship, 2).Strength, 5000);
}

TEST_F(Weapons, DamageRules) {
  // One shot and its outcome. A strengthAfter of 0 means the target must be destroyed, in which
  // case the remaining numbers are not compared. A null message leaves the text unchecked.
  struct Case {
    const char* what;
    ObjectKind kind;
    uint16_t strength, shields, revenue, power;
    bool locked;
    uint16_t strengthAfter, shieldsAfter;
    const char* message;
  };
  // Read the rows in pairs. At power 5000 an unlocked ship loses 16 and a locked one 81. Shields
  // of 2 stay as they are and the hull still takes its 16, while shields of 200 absorb the weak
  // shot and drop by 118 to 82. A planet loses nothing at 6999 or at exactly 7000, but 8000 costs
  // a bare one 301, from 900 to 599, or knocks out its shields and spares the hull.
  const Case cases[] = {
      // Ports with a revenue above 500 take half power: 12000 acts as 6000, no instant loss, (30 div 2) + 1.
      {"rich port", ObjectKind::Port, 1000, 0, 600, 12000, false, 984, 0, "Sensors Report that You Damaged 16 "},
      {"poor port", ObjectKind::Port, 1000, 0, 0, 12000, false, 0, 0, nullptr},  // destroyed: power above 10000
      {"locked ship", ObjectKind::Ship, 1000, 0, 0, 5000, true, 919, 0, "Sensors Report that You Damaged 81 "},
      {"shields 2", ObjectKind::Ship, 1000, 2, 0, 5000, false, 984, 2, nullptr},
      {"weak shot on shields", ObjectKind::Starbase, 1000, 200, 0, 2000, false, 1000, 82, "Damaged 118 Shields"},
      {"big planet", ObjectKind::Planet, 30000, 0, 0, 50000, false, 30000, 0, "Sensors Report little or No Damage."},
      {"weak on planet", ObjectKind::Planet, 900, 0, 0, 6999, false, 900, 0, "Sensors Report little or No Damage."},
      {"exactly 7000", ObjectKind::Planet, 900, 0, 0, 7000, false, 900, 0, nullptr},
      {"planet shields", ObjectKind::Planet, 900, 5, 0, 8000, false, 900, 0, "Knocked out their Shields."},
      {"planet hull", ObjectKind::Planet, 900, 0, 0, 8000, false, 599, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectRecord r = ahead(c.kind, owner::kFerrengi, c.strength, c.shields);
    // Revenue also goes in after ahead(), hence the second write and load before the shot.
    r.item(ItemKind::Revenue) = c.revenue;
    ASSERT_TRUE(writeObjectRecord(c.kind, r).ok());
    loadCurrentObject(2, c.kind);
    if (c.locked) drawLockFrame(ctx);
    // Throws away what drawing the console and the lock sent, so that only the shot's own output
    // is left to read.
    link.callerReads();
    const bool destroyed = damageTarget(c.power, ctx);
    // The outcome is taken from the copy in memory, since damageTarget() is called directly here
    // and nothing has saved the target yet.
    const ObjectRecord& t = storeState().object;
    if (c.strengthAfter == 0) {
      EXPECT_TRUE(destroyed);
    } else {
      EXPECT_FALSE(destroyed);
      EXPECT_EQ(t.Strength, c.strengthAfter);
      EXPECT_EQ(t.item(ItemKind::Shields), c.shieldsAfter);
    }
    // The shot's output is still unread on the link at this point. Clearing the terminal first
    // removes the messages of earlier cases, and shows() then feeds it this shot's text alone.
    screen.feed("\x1b[2J");
    if (c.message) EXPECT_TRUE(shows(c.message)) << screen.text();
    // The lock and the map cell would outlive the case. A lock left on would turn the next 16
    // points of damage into 81.
    shipView().targetLocked = false;
    putCell(5, 10, 21, MapCell{});
  }
}

// Tests both sides of the limit. With 100 units the shot is refused and neither the phasors nor
// the target change. With 101 it fires, costs 13 units and takes 16 off the hull.
TEST_F(Weapons, PhasorsNeedMoreThanAHundredUnits) {
  ahead(ObjectKind::Ship, owner::kFerrengi, 1000);
  StoreState& st = storeState();
  st.ship.item(ItemKind::Phasors) = 100;
  firePhasors(ctx);
  EXPECT_TRUE(shows("Phasors are too Weak..."));
  EXPECT_EQ(st.ship.item(ItemKind::Phasors), 100);
  EXPECT_EQ(onDisk(ObjectKind::Ship, 2).Strength, 1000);
  st.ship.item(ItemKind::Phasors) = 101;
  firePhasors(ctx);
  EXPECT_EQ(st.ship.item(ItemKind::Phasors), 88);  // 14 - level 1
  EXPECT_EQ(onDisk(ObjectKind::Ship, 2).Strength, 984);
  EXPECT_EQ(shipView().attitude, -11);
}

TEST_F(Weapons, DestroyingAKlingonPortFreesItsNumberAndMakesNews) {
  ahead(ObjectKind::Port, owner::kKlingons, 10, 0, 7);
  // The test picked number 7 itself instead of allocating it, so the index file is made to agree
  // before the port is freed and its number issued again.
  link.env.writeFile("Port.ndx", "7\r\n");
  link.env.writeFile("Blowup.Ans", "\x1b[0;1;31mBOOM");
  StoreState& st = storeState();
  st.ship.item(ItemKind::Photons) = 1;
  firePhoton(ctx);
  // The captain starts with 100 experience and alignment 10, so the gains of 6 and -1 shown on
  // screen end at 106 and 9.
  EXPECT_EQ(st.player.Experience, 106);
  EXPECT_EQ(st.player.Alignment, 9);
  EXPECT_TRUE(shows("Experience Increased by 6  Alignment Increased by -1"));
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Port, 7));
  GalaxyMap disk;
  readGalaxy(5, disk);
  EXPECT_EQ(disk.at(10, 21), MapCell{});
  EXPECT_EQ(st.objectKind, ObjectKind::None);
  const auto lines = news();
  ASSERT_EQ(lines.size(), 1u);
  // The actor is the captain's player slot and the target is the owner of what was destroyed, not
  // its record number.
  EXPECT_EQ(lines[0].actor, 1);
  EXPECT_EQ(lines[0].target, owner::kKlingons);
  EXPECT_EQ(lines[0].event, 2);
  EXPECT_EQ(lines[0].kind, 2);
  EXPECT_EQ(lines[0].galaxy, 5);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Port), 7);  // the next port takes the number
}

// A shot of 50000 would finish a planet of strength 3, but under this owner the hull stops at 1.
// The planet also keeps its number and its cell on the map.
TEST_F(Weapons, PrimeObjectivesAreNeverDestroyed) {
  ahead(ObjectKind::Planet, owner::kUnheldObjective, 3);
  EXPECT_FALSE(damageTarget(50000, ctx));
  // damageTarget() changed only the copy in memory; without this save the check on disk would
  // still find 3.
  saveCurrentObject();
  EXPECT_EQ(onDisk(ObjectKind::Planet, 2).Strength, 1);
  EXPECT_FALSE(isRecordNoFreed(ObjectKind::Planet, 2));
  GalaxyMap disk;
  readGalaxy(5, disk);
  EXPECT_EQ(disk.at(10, 21).RecordNo, 2);
}

// A player's ship carries his slot number as its owner, which leads from the wreck to his account.
// The victim loses half of his 1000 credits, and half of that loss, 250, reaches the captain.
TEST_F(Weapons, WreckageOfAPlayersShip) {
  putPlayer(2, "Victim", 1000, 5);
  ahead(ObjectKind::Ship, 2, 10, 0, 5);
  StoreState& st = storeState();
  st.ship.item(ItemKind::Photons) = 1;
  firePhoton(ctx);
  EXPECT_TRUE(shows("You Recovered 250 Credits From the Wreckage. And Killed Victim."));
  EXPECT_EQ(st.player.Credits, 1250);
  // Reloads the player file, so the checks below prove that both accounts were written and not
  // just changed in memory.
  loadPlayers();
  const PlayerRecord victim = storeState().players[2];
  EXPECT_EQ(victim.Credits, 500);
  EXPECT_EQ(victim.ShipNo, 0);
  EXPECT_EQ(victim.LossCode, 1);
  EXPECT_EQ(storeState().players[1].Credits, 1250);
}

// The wreck is ship 5 but its owner's record names ship 6. Credits and ship are taken only when
// the two agree, so the victim keeps both.
TEST_F(Weapons, AShipNotHeldByItsOwnerAnyMoreIsNotWreckage) {
  putPlayer(2, "Victim", 1000, 6);  // flies another ship now
  ahead(ObjectKind::Ship, 2, 10, 0, 5);
  storeState().ship.item(ItemKind::Photons) = 1;
  firePhoton(ctx);
  EXPECT_TRUE(shows("Victim Was Not Found On Board."));
  loadPlayers();
  EXPECT_EQ(storeState().players[2].Credits, 1000);
  EXPECT_EQ(storeState().players[2].ShipNo, 6);
}

TEST_F(Weapons, ATargetAnotherNodeDestroyedGetsAMessageAndNoWrite) {
  ahead(ObjectKind::Ship, owner::kKlingons, 1000);
  // Another node destroys it: number freed, cell emptied on disk.
  freeRecordNo(ObjectKind::Ship, 2);
  GalaxyMap other;
  readGalaxy(5, other);
  // Only the map on disk changes. The captain's own map and console still show the target, so
  // firing has to look at the disk again to notice.
  clearAndSave(10, 21, other);
  firePhasors(ctx);
  EXPECT_TRUE(shows("Sensors Report the Target is No Longer There."));
  // Writing damage here would put data back under a number that is already free for another ship.
  EXPECT_EQ(onDisk(ObjectKind::Ship, 2).Strength, 1000);
  EXPECT_EQ(storeState().galaxy.at(10, 21), MapCell{});
  EXPECT_EQ(storeState().objectKind, ObjectKind::None);
  EXPECT_TRUE(news().empty());
}

// The ship still exists and its number is not freed, so only its cell on disk tells that it has
// left the line of fire.
TEST_F(Weapons, ATargetThatMovedAwayIsNotHit) {
  ahead(ObjectKind::Ship, owner::kKlingons, 1000);
  GalaxyMap other;
  readGalaxy(5, other);
  other.at(10, 30) = other.at(10, 21);
  other.at(10, 21) = MapCell{};
  writeGalaxy(other);
  firePhasors(ctx);
  EXPECT_TRUE(shows("No Longer There."));
  EXPECT_EQ(onDisk(ObjectKind::Ship, 2).Strength, 1000);
  EXPECT_EQ(storeState().galaxy.at(10, 30).RecordNo, 2);  // where it went, on the radar
}

TEST_F(Weapons, DevicesLoseStrengthInMemoryOnly) {
  putDevice(ObjectKind::Mine, 3, 10, 21, owner::kKlingons, 200);
  board();
  ASSERT_EQ(storeState().objectKind, ObjectKind::Mine);
  EXPECT_FALSE(damageTarget(500, ctx));
  // From 200, a shot of 500 takes between 10 and 109.
  EXPECT_GE(storeState().device.Strength, 91);
  EXPECT_LE(storeState().device.Strength, 190);
  DeviceRecord d;
  readDeviceRecord(ObjectKind::Mine, 3, d);
  EXPECT_EQ(d.Strength, 200);
  bool destroyed = false;
  // Each shot takes at least 10 and at most 190 strength is left, so 19 shots are enough even with
  // the lowest rolls.
  for (int shot = 0; shot < 20 && !destroyed; ++shot) destroyed = damageTarget(50000, ctx);  // 10 to 909 off
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Mine, 3));
}

// The keys and the checks between them are all scheduled before weaponsMenu() runs, because the
// fake clock moves only while the menu waits. L comes at 100 ms and K at 250, so the checks at 200
// and 350 each see the answer to one key. The menu returns the key that left it.
TEST_F(Weapons, MenuLocksLaunchesAndReturns) {
  StoreState& st = storeState();
  st.ship.item(ItemKind::SpaceMines) = 2;
  link.env.writeFile("Mine.ndx", "0\r\n");
  board();
  // No target to lock; no seekers; a mine launched; a turn and a step west; then on to the computer.
  keys("LK");
  bool lockRefused = false, noSeekers = false;
  link.waiter.after(200, [&] { lockRefused = shows("Target Not Found."); });
  link.waiter.after(350, [&] { noSeekers = shows("You Don't Have Any Seekers."); });
  keys("M44C", 500);
  EXPECT_EQ(weaponsMenu(ctx), 'C');
  EXPECT_TRUE(lockRefused);
  EXPECT_TRUE(noSeekers);
  EXPECT_EQ(st.ship.item(ItemKind::SpaceMines), 1);
  GalaxyMap disk;
  readGalaxy(5, disk);
  // The mine lies in cell 20, which the ship has just left. It has record number 1 and belongs to
  // player 1.
  EXPECT_EQ(disk.at(10, 20), (MapCell{1, ObjectKind::Mine, 0, 1}));
  DeviceRecord d;
  readDeviceRecord(ObjectKind::Mine, 1, d);
  EXPECT_EQ(d.Owner, 1);
  EXPECT_EQ(d.Mark, 1);
  EXPECT_GE(d.Strength, 1);
  EXPECT_LE(d.Strength, 100);
  EXPECT_EQ(st.Position, 19);
  EXPECT_EQ(screenChar(radarColumn(20), radarRow(20)), kindIcon(ObjectKind::Mine));  // seen from the next cell

  // With a target ahead the lock frame goes up, and a move takes it down.
  putObject(ObjectKind::Ship, 2, 10, 18, owner::kKlingons);
  // The ship now stands at cell 19 facing west, so cell 18 is the one right ahead.
  board();
  keys("L");
  bool locked = false;
  link.waiter.after(200, [&] { locked = shows("Target Locked") && shipView().targetLocked; });
  keys("6N", 400);
  EXPECT_EQ(weaponsMenu(ctx), 'N');
  EXPECT_TRUE(locked);
  EXPECT_FALSE(shipView().targetLocked);
}

}  // namespace
}  // namespace vt
