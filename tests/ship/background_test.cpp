// The background passes of the key wait while the player is aboard: shield drain, hostile fire, the
// objects closing in, mines and seekers going off, the ship's damage and its destruction, and the news
// from the files that another node destroyed the ship.
#include <functional>
#include <string>

#include "door/input.h"
#include "door/text_format.h"
#include "ship/background_events.h"
#include "store/news.h"
#include "store/state_files.h"
#include "warship_fixture.h"

namespace vt {
namespace {

class Background : public Warship {
 protected:
  void SetUp() override {
    Warship::SetUp();
    shellState().inShipLoop = true;
  }
  // Passes at the given hundredths of a second, one per simulated second.
  void passes(int n, int hundredths = 0, const std::function<void()>& before = {}) {
    for (int i = 0; i < n && !ctx.hangUp; ++i) {
      link.env.advanceMs(1000);
      link.env.clock().hundredths = hundredths;
      if (before) before();
      backgroundPoll(ctx);
      const std::string got = link.callerReads();  // the caller keeps reading, as a terminal does
      screen.feed(got);
      received += got;
    }
  }
  // The ship as good as new, so that counting hits never ends in its destruction.
  void repair() {
    ObjectRecord& s = storeState().ship;
    s.item(ItemKind::LifeSupports) = 5000;
    s.item(ItemKind::Shields) = 5000;
    for (int i : {16, 17, 18}) s.Items[i] = 990;
  }
  int hits() {
    show();
    const std::string got = received;
    received.clear();
    int n = 0;
    for (std::size_t at = 0; (at = got.find("WE'VE BEEN HIT", at)) != std::string::npos; ++at) ++n;
    return n;
  }
  void hostileAhead(uint16_t phasors) {
    ObjectRecord r = putObject(ObjectKind::Ship, 2, 10, 21, owner::kKlingons);
    r.item(ItemKind::Phasors) = phasors;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, r).ok());
    board();
    ASSERT_LT(shipView().attitude, -2);
  }
  std::string received;
};

TEST_F(Background, ShieldsDrainWhileRaisedAndDropBelowTwenty) {
  struct Case {
    uint16_t shields;
    const char* indicator;
  };
  for (const Case& c : {Case{20, "SHIELDS DOWN"}, Case{10, "SHIELDS GONE"}}) {
    StoreState& st = storeState();
    st.ship.item(ItemKind::Shields) = c.shields;
    board();
    shipView().shieldsRaised = true;
    screen.feed("\x1b[2J");
    for (int i = 0; i < 500 && st.ship.item(ItemKind::Shields) == c.shields; ++i) passes(1, i % 3);
    EXPECT_EQ(st.ship.item(ItemKind::Shields), c.shields - 1);
    EXPECT_FALSE(shipView().shieldsRaised);
    EXPECT_TRUE(shows(c.indicator));
  }
}

TEST_F(Background, AnArmedHostileFiresOnlyWithMoreThanTwoHundredPhasors) {
  hostileAhead(150);
  passes(300);
  EXPECT_EQ(hits(), 0);

  hostileAhead(250);
  passes(300, 50);  // outside the first five hundredths
  EXPECT_EQ(hits(), 0);
  passes(300, 0, [this] { repair(); });
  const int n = hits();
  EXPECT_GT(n, 30);  // 2 in 10 a pass
  EXPECT_LT(n, 100);
}

TEST_F(Background, ACloakedPlayerIsNeverFiredOnOrApproached) {
  storeState().player.Cloaked = 1;
  putObject(ObjectKind::Ship, 3, 10, 44, owner::kRomulans);
  board();
  passes(500);
  EXPECT_EQ(storeState().galaxy.at(10, 44).RecordNo, 3);
  hostileAhead(5000);
  passes(500);
  EXPECT_EQ(hits(), 0);
}

TEST_F(Background, ASeekerClosesInTurnsTheShipAndGoesOff) {
  StoreState& st = storeState();
  st.player.Heading = '4';
  putDevice(ObjectKind::Seeker, 4, 10, 22, owner::kKlingons, 40);
  board();
  for (int i = 0; i < 500 && st.galaxy.at(10, 22).RecordNo != 0; ++i) passes(1);
  EXPECT_EQ(st.galaxy.at(10, 21), (MapCell{4, ObjectKind::Seeker, 0, owner::kKlingons}));
  EXPECT_EQ(st.player.Heading, '6');
  EXPECT_EQ(shipView().attitude, -6);
  EXPECT_EQ(st.objectKind, ObjectKind::Seeker);
  // Next to the ship and on screen: it goes off sooner or later.
  for (int i = 0; i < 2000 && !isRecordNoFreed(ObjectKind::Seeker, 4); ++i) passes(1, 0, [this] { repair(); });
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Seeker, 4));
  EXPECT_GE(hits(), 1);
  GalaxyMap disk;
  readGalaxy(5, disk);
  EXPECT_EQ(disk.at(10, 21), MapCell{});
}

TEST_F(Background, MinesNeverMoveAndOwnOrUnownedObjectsNeverApproach) {
  putDevice(ObjectKind::Mine, 1, 10, 23, owner::kKlingons);
  putObject(ObjectKind::Ship, 3, 10, 44, 1);       // the player's own
  putObject(ObjectKind::Ship, 4, 10, 2, 0);        // nobody's
  putObject(ObjectKind::Ship, 5, 10, 36, owner::kRomulans);
  board();
  passes(400);
  const StoreState& st = storeState();
  EXPECT_EQ(st.galaxy.at(10, 23).RecordNo, 1);
  EXPECT_EQ(st.galaxy.at(10, 44).RecordNo, 3);
  EXPECT_EQ(st.galaxy.at(10, 2).RecordNo, 4);
  EXPECT_NE(st.galaxy.at(10, 36).RecordNo, 5) << "the Romulan never moved";
}

TEST_F(Background, ShipDamage) {
  StoreState& st = storeState();
  ObjectRecord& ship = st.ship;
  // Raised shields: never a ship system.
  shipView().shieldsRaised = true;
  for (int i = 0; i < 300; ++i) {
    ship.item(ItemKind::Shields) = 6000;
    ship.item(ItemKind::LifeSupports) = 5000;
    const int k = shipDamage();
    EXPECT_TRUE(k == 12 || k == 6) << k;
  }
  EXPECT_EQ(ship.item(ItemKind::WarpEngines), 9990);
  EXPECT_EQ(ship.item(ItemKind::Phasors), 990);
  // Life supports 3 and shields 3: any hit destroys the ship.
  for (bool raised : {false, true}) {
    shipView().shieldsRaised = raised;
    for (int i = 0; i < 50; ++i) {
      ship.item(ItemKind::LifeSupports) = 3;
      ship.item(ItemKind::Shields) = 3;
      EXPECT_EQ(shipDamage(), 0);
    }
  }
  // A system below 10 units passes the hit to the life supports.
  shipView().shieldsRaised = false;
  ship.item(ItemKind::LifeSupports) = 500;
  ship.item(ItemKind::Shields) = 0;
  for (int i : {16, 17, 18}) ship.Items[i] = 9;
  for (int i = 0; i < 100; ++i) {
    const int k = shipDamage();
    EXPECT_TRUE(k == 6 || k == 0) << k;
  }
}

TEST_F(Background, DeathEndsTheVisitAndIsInTheFiles) {
  StoreState& st = storeState();
  st.ship.item(ItemKind::LifeSupports) = 3;
  st.ship.item(ItemKind::Shields) = 3;
  hostileAhead(5000);
  keys("\r", 60000);
  passes(200);
  EXPECT_TRUE(ctx.hangUp);
  EXPECT_TRUE(shows("You Be Blowed Up !"));
  EXPECT_TRUE(diedRecently("John Smith"));
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Ship, 1));
  EXPECT_NE(newsText().find(" 1 -3 6 1 5 "), std::string::npos) << newsText();
  loadPlayers();
  const PlayerRecord p = storeState().players[1];
  EXPECT_EQ(p.ShipNo, 0);
  EXPECT_EQ(p.LossCode, 2000);
  EXPECT_EQ(p.Experience, 0);
  EXPECT_EQ(p.Alignment, 0);
}

TEST_F(Background, AShipDestroyedOnAnotherNodeIsNotBroughtBack) {
  board();
  // Another node destroyed the ship: its number is free and the player file says so.
  freeRecordNo(ObjectKind::Ship, 1);
  keys("\r", 5000);
  passes(3);
  EXPECT_TRUE(ctx.hangUp);
  EXPECT_TRUE(shows("Your Ship Has Been Destroyed !"));
  EXPECT_EQ(storeState().player.ShipNo, 0);
  EXPECT_EQ(storeState().ship.RecordNo, 0);
}

// The key wait aboard wakes once a second and makes that second's five passes in one go: the same
// odds as five wake-ups through the event window, at a fifth of the wake-ups.
TEST_F(Background, AnIdleCaptainWakesOnceASecondAtTheSameOdds) {
  const int seconds = 200;
  auto idle = [&] {
    const int before = link.waiter.wakeups();
    for (int i = 1; i <= seconds / 10; ++i)  // the caller's terminal keeps reading
      link.waiter.after(i * 10000 - 300, [this] {
        const std::string got = link.callerReads();
        screen.feed(got);
        received += got;
      });
    link.waiter.after(seconds * 1000 + 500, [&] { link.callerWrites("q"); });
    EXPECT_EQ(waitKey(keySet("Q"), ctx), 'Q');
    return link.waiter.wakeups() - before;
  };
  // Shields drain with a chance of 1 - 0.9^3 (27%) a second: three passes below hundredths 3.
  storeState().ship.item(ItemKind::Shields) = 5000;
  board();
  shipView().shieldsRaised = true;
  EXPECT_LE(idle(), seconds + seconds / 10 + 10);  // and its reads
  const int drained = 5000 - storeState().ship.item(ItemKind::Shields);
  EXPECT_GT(drained, 35);  // 54 expected
  EXPECT_LT(drained, 80);
  // An armed hostile fires with 2 in 10 on each of five passes; a hit's animation ends the second's
  // window, so at most one a second, in 1 - 0.8^5 (67%) of the seconds.
  shipView().shieldsRaised = false;
  hostileAhead(250);
  for (int i = 0; i < seconds; i += 20) link.waiter.after(i * 1000 + 500, [this] { repair(); });
  idle();
  const int n = hits();
  EXPECT_GT(n, 110);  // 134 expected
  EXPECT_LT(n, 160);
}

// In a still sector no pass can change anything, so the wait wakes only to look in the files for the
// ship's loss; an object that can close in brings back the wake-up each second.
TEST_F(Background, AStillSectorWakesOnlyToLookForTheShipsLoss) {
  auto wakeupsWhileIdle = [&](int seconds) {
    const int before = link.waiter.wakeups();
    link.waiter.after(seconds * 1000 + 500, [&] { link.callerWrites("q"); });
    EXPECT_EQ(waitKey(keySet("Q"), ctx), 'Q');
    screen.feed(link.callerReads());
    return link.waiter.wakeups() - before;
  };
  putDevice(ObjectKind::Mine, 1, 10, 23, owner::kKlingons);  // mines never move
  putObject(ObjectKind::Ship, 3, 10, 44, 1);                  // nor do the player's own ships
  board();
  EXPECT_LE(wakeupsWhileIdle(120), 120 / 5 + 120 / 60 + 4);

  putObject(ObjectKind::Ship, 5, 10, 36, owner::kRomulans);
  board();
  EXPECT_GE(wakeupsWhileIdle(30), 30);

  // Back in a still sector (the Romulan gone, wherever it got to), the loss on another node is still
  // found within seconds.
  for (int cell = 1; cell <= kCellsPerSector; ++cell)
    if (const MapCell c = storeState().galaxy.at(10, cell); c.Kind == ObjectKind::Ship && c.RecordNo == 5)
      putCell(5, 10, cell, MapCell{});
  board();
  EXPECT_LE(wakeupsWhileIdle(30), 30 / 5 + 30 / 60 + 4);
  freeRecordNo(ObjectKind::Ship, 1);
  // The Enter at 6.5 s answers the loss's pause; a loss found later would leave that pause waiting.
  const int64_t start = link.env.monotonicMs();
  keys("\r", 6500);
  EXPECT_EQ(waitKey(keySet("Q"), ctx), 0);
  EXPECT_TRUE(ctx.hangUp);
  EXPECT_LE(link.env.monotonicMs() - start, 6600);
  screen.feed(link.callerReads());
  EXPECT_TRUE(shows("Your Ship Has Been Destroyed !"));
}

}  // namespace
}  // namespace vt
