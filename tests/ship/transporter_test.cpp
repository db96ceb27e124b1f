// The transporter: beams up and down with their limits and thefts, moving a holding, a ship swap, the
// security code and the privileged name, each checked on disk.
#include <string>

#include "economy/transporter_menu.h"
#include "economy/transporter_settings.h"
#include "store/news.h"
#include "warship_fixture.h"

namespace vt {
namespace {

// Adds a target in the cell next to the ship and ways to compare three things: the stores aboard
// in memory, the records on disk and what the caller was told.
class Transporter : public Warship {
 protected:
  // The ship is at cell 20 of sector 10, heading 6, so cell 21 is the one ahead. The object is
  // placed before board(), and the check on objectKind confirms that it became the current object;
  // the beam functions are given no target of their own.
  ObjectRecord ahead(ObjectKind kind, OwnerCode owner, uint16_t no = 2) {
    ObjectRecord r = putObject(kind, no, 10, 21, owner, 1000);
    board();
    EXPECT_EQ(storeState().objectKind, kind);
    return r;
  }
  // Changes one item of the stored record and keeps the rest, then loads the object again so that
  // the copy in memory agrees with the disk.
  void setItem(ObjectKind kind, uint16_t no, ItemKind k, uint16_t v) {
    ObjectRecord r = onDisk(kind, no);
    r.item(k) = v;
    ASSERT_TRUE(writeObjectRecord(kind, r).ok());
    loadCurrentObject(no, kind);
  }
  // Reads the file on each call, so a check sees what was really saved and not the copy in
  // storeState().
  ObjectRecord onDisk(ObjectKind kind, uint16_t no) {
    ObjectRecord r;
    readObjectRecord(kind, no, r);
    return r;
  }
  // Keeps everything read so far in heard, so several texts can be checked in any order after one
  // action. The search runs over the raw bytes, so the text must have been sent without a colour
  // sequence inside it.
  bool said(std::string_view text) {
    const std::string bytes = link.callerReads();
    heard += bytes;
    screen.feed(bytes);
    return heard.find(text) != std::string::npos;
  }
  // A reference, for reading and for setting; it changes the ship in memory, not its record on
  // disk.
  uint16_t& stock(ItemKind k) { return storeState().ship.item(k); }
  std::string heard;
};

TEST_F(Transporter, PrivilegedNameNeedsASetting) {
  // A blank setting must give the privilege to nobody: an empty name would be found inside any
  // user name. "Smith" is enough for "John Smith" but not for "John Doe".
  struct Case {
    const char* file;  // nullptr: no file
    const char* user;
    bool privileged;
  } cases[] = {{nullptr, "John Smith", false}, {"", "John Smith", false},   {"  \r\n", "John Smith", false},
               {"Smith\r\n", "John Smith", true}, {"Smith\r\n", "John Doe", false}};
  for (const Case& c : cases) {
    // The cases share one directory, so a case without a file removes one that an earlier case
    // left.
    if (c.file) link.env.writeFile("Privname.Txt", c.file);
    else if (link.env.exists("Privname.Txt")) link.env.removeFile("Privname.Txt");
    EXPECT_EQ(hasPrivilegedName(c.user), c.privileged) << (c.file ? c.file : "(none)") << " / " << c.user;
  }
}

// The class stops at 9: 8000 units already reach it and 64000 give no more.
TEST_F(Transporter, TransporterClass) {
  EXPECT_EQ(transporterClass(2500), 3);
  EXPECT_EQ(transporterClass(8000), 9);
  EXPECT_EQ(transporterClass(64000), 9);
}

// A hit is a digit that occurs in the code, a placed one also stands in its position. 7070 against
// 0707 has all four digits and none in place; 19 against 1234 has only the 1.
TEST_F(Transporter, SecurityCodeScoring) {
  EXPECT_EQ(scoreCode("0707", "7070").hits, 4);
  EXPECT_EQ(scoreCode("0707", "7070").placed, 0);
  EXPECT_EQ(scoreCode("0707", "0707").placed, 4);
  EXPECT_EQ(scoreCode("1234", "19").hits, 1);  // a short answer counts what it has
  EXPECT_EQ(scoreCode("1234", "\x01\x02\x03").hits, 0);
}

TEST_F(Transporter, BeamDownOntoAnOwnPlanetAndItsLimit) {
  ahead(ObjectKind::Planet, 1);
  keys("Y100\r\r");
  beamDown(ctx);
  EXPECT_TRUE(said("Successfully Beamed Down."));
  EXPECT_EQ(onDisk(ObjectKind::Planet, 2).item(ItemKind::FuelUnits), 100);
  EXPECT_EQ(stock(ItemKind::FuelUnits), 4900);
  EXPECT_EQ(stock(ItemKind::Transporters), 977);  // class 1 wears 13

  // 63,995 there and 10 aboard: the sum would pass 64,000, so nothing moves.
  setItem(ObjectKind::Planet, 2, ItemKind::FuelUnits, 63995);
  stock(ItemKind::FuelUnits) = 10;
  keys("Y10\r\r");
  beamDown(ctx);
  EXPECT_EQ(onDisk(ObjectKind::Planet, 2).item(ItemKind::FuelUnits), 63995);
  EXPECT_EQ(stock(ItemKind::FuelUnits), 10);
}

// Whether a single beam succeeds may vary, so the test fixes only what must hold for any outcome:
// the count, the alignment and the sum of the goods.
TEST_F(Transporter, TheftFromAForeignPortIsCountedAndSometimesCaught) {
  putPlayer(2, "Owner", 1000, 0);
  ahead(ObjectKind::Port, 2);
  setItem(ObjectKind::Port, 2, ItemKind::FuelUnits, 500);
  // One visit for all six attempts, because it carries the count from beam to beam.
  TransporterVisit visit;
  for (int i = 0; i < 6; ++i) {
    keys("Y\r\r");
    beamUp(visit, ctx);
  }
  EXPECT_TRUE(said("SIR !!,  I'm Not Sure Our Class 1 Transporter Can Penetrate the Defenses."));
  EXPECT_TRUE(said("Beamed Up FAILED !!!."));
  EXPECT_EQ(visit.beamCount, 6);
  EXPECT_EQ(storeState().player.Alignment, 4);  // 10, less one for each attempt
  const uint16_t there = onDisk(ObjectKind::Port, 2).item(ItemKind::FuelUnits);
  EXPECT_EQ(there + stock(ItemKind::FuelUnits), 500 + 5000);  // nothing made, nothing lost
  // News of a theft is required only if fuel left the port, which began with 500.
  if (there < 500) {
    bool theft = false;
    const std::string text = newsText();
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find("\r\n", at);
      // A last line without CR LF runs to the end of the text; at then passes the size and the
      // loop ends.
      if (end == std::string::npos) end = text.size();
      NewsLine l;
      if (parseNewsLine(text.substr(at, end - at), &l) && l.event == 7 && l.target == 2 && l.kind == 5) theft = true;
      at = end + 2;
    }
    EXPECT_TRUE(theft);
  }
}

// The caller goes while the beam's animation runs: the goods move once, on both sides, and the
// beam-up comes back at once instead of waiting for keys nobody will press.
TEST_F(Transporter, AHangUpDuringTheBeamMovesTheGoodsOnceOrNotAtAll) {
  ahead(ObjectKind::Planet, 1);
  setItem(ObjectKind::Planet, 2, ItemKind::FuelUnits, 500);
  TransporterVisit visit;
  keys("Y");
  // Set before the call, since beamUp() does not return until the beam is over.
  link.waiter.after(250, [&] { link.callerHangsUp(); });
  beamUp(visit, ctx);
  EXPECT_EQ(onDisk(ObjectKind::Planet, 2).item(ItemKind::FuelUnits) + stock(ItemKind::FuelUnits), 500 + 5000);
  // The sum above would also hold if nothing had moved; more than the 5000 at the start shows that
  // the beam was completed.
  EXPECT_GT(stock(ItemKind::FuelUnits), 5000);
}

TEST_F(Transporter, MoveAHoldingToAnotherSector) {
  ahead(ObjectKind::Planet, 1);
  stock(ItemKind::Transporters) = 5000;
  keys("7\r");
  moveObject(ctx);
  EXPECT_TRUE(said("Transport Move Successful !!!"));
  // A fresh map from the file, so the move is checked as saved. The planet keeps its cell, 21, and
  // changes only its sector, from 10 to 7; the move costs 5000 - 4600 = 400 transporter units.
  GalaxyMap m;
  readGalaxy(5, m);
  EXPECT_EQ(m.at(10, 21), MapCell{});
  EXPECT_EQ(m.at(7, 21), (MapCell{2, ObjectKind::Planet, 0, 1}));
  EXPECT_EQ(stock(ItemKind::Transporters), 4600);
}

// The refusal comes before any question, so no keys are given, and it costs no units.
TEST_F(Transporter, MovingNeedsControl) {
  ahead(ObjectKind::Planet, owner::kKlingons);
  stock(ItemKind::Transporters) = 5000;
  moveObject(ctx);
  EXPECT_TRUE(said("You Must Have Control of that Planet To Do That..  Conquer it !!"));
  EXPECT_EQ(stock(ItemKind::Transporters), 5000);
}

// The two ships trade roles: ship 5 becomes the player's and ship 1 the current object. A ship
// being flown has no cell of its own on the map, so one cell is filled and the other emptied.
TEST_F(Transporter, SwapIntoAnOwnShip) {
  StoreState& st = storeState();
  ahead(ObjectKind::Ship, 1, 5);
  keys("\r");
  beamYourself(ctx);
  EXPECT_EQ(st.player.ShipNo, 5);
  EXPECT_EQ(st.ship.RecordNo, 5);
  EXPECT_EQ(st.object.RecordNo, 1);
  GalaxyMap m;
  readGalaxy(5, m);
  EXPECT_EQ(m.at(10, 20).RecordNo, 1);  // the old ship stays where it was
  EXPECT_EQ(m.at(10, 20).Kind, ObjectKind::Ship);
  EXPECT_EQ(m.at(10, 21), MapCell{});   // the new one is aboard, off the map
  EXPECT_EQ(st.Position, 21);
  // The fixture's figure: the ship left behind keeps its own stores.
  EXPECT_EQ(onDisk(ObjectKind::Ship, 1).item(ItemKind::WarpEngines), 9990);
}

TEST_F(Transporter, NoSwapOntoAShipAnotherNodeTook) {
  StoreState& st = storeState();
  ahead(ObjectKind::Ship, 1, 5);
  // Written without loading the object again, so memory still names player 1 as owner while the
  // disk says 3. The swap has to go by the disk.
  ObjectRecord other = onDisk(ObjectKind::Ship, 5);
  other.Owner = 3;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, other).ok());
  beamYourself(ctx);
  EXPECT_TRUE(said("Sensors Report the Target is No Longer There."));
  EXPECT_EQ(st.player.ShipNo, 1);
  EXPECT_EQ(st.ship.RecordNo, 1);
}

// With LossCode at 10 the attempt is refused at once, and the refusal itself is not counted.
TEST_F(Transporter, HackingIsLimitedADay) {
  ahead(ObjectKind::Starbase, owner::kKlingons);
  storeState().player.LossCode = 10;
  TransporterVisit visit;
  hackSecurityCode(visit, ctx);
  EXPECT_TRUE(said("Security System Not Accessable."));
  EXPECT_FALSE(visit.securityBroken);
  EXPECT_EQ(storeState().player.LossCode, 10);
}

TEST_F(Transporter, AWrongCodeEndsAfterSevenTriesAndCountsOneAttempt) {
  ahead(ObjectKind::Starbase, owner::kKlingons);
  TransporterVisit visit;
  // Eight Enters: four typed answers and four empty ones, which is enough for all seven tries.
  keys("abcd\rxyzw\r\x01\x02\r12345\r\r\r\r\r");  // letters, control characters, one too many
  hackSecurityCode(visit, ctx);
  EXPECT_TRUE(said("Wrong .... Sorry the code was "));
  EXPECT_FALSE(visit.securityBroken);
  EXPECT_EQ(storeState().player.LossCode, 1);
}

TEST_F(Transporter, MenuKeysLeadOn) {
  board();
  keys("C");
  EXPECT_EQ(transporterMenu(ctx), 'C');
  keys("X");
  EXPECT_EQ(transporterMenu(ctx), 'N');
  keys("U");
  // An empty text is always found, so this call only collects the output so far, ahead of the W
  // that ends the menu.
  link.waiter.after(400, [&] { said(""); });
  keys("W", 500);
  EXPECT_EQ(transporterMenu(ctx), 'W');
  EXPECT_TRUE(said("Source Not Found."));
}

}  // namespace
}  // namespace vt
