// Whole visits over a real link: the door runs as its own process with the caller on a
// pseudo-terminal, and the player file and ship records are read back from disk afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include <chrono>

#include "game_dir_setup.h"
#include "platform/pstring.h"
#include "store/object_record.h"
#include "store/player_record.h"
#include "support/scripted_caller.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

// The door with the store steps of its start-up and shut-down (tests/drivers).
const std::string kDoor = VT_BUILD_DIR "/Vt4471";

// One caller's visit: a scripted caller on the door's standard input and output, with waits for what
// the door sends after the caller last typed (a prompt still on the screen from before does not count).
class Visit {
 public:
  explicit Visit(const std::string& dir, const std::vector<std::string>& args = {"/STDIO"}) {
    caller.useProgram(kDoor);
    caller.start(dir, args);
  }
  ScriptedCaller caller{ScriptedCaller::Line::StdioPty};

  // Generous: under sanitizers, beside the multi-node tests' many doors, a visit can be slow to draw.
  static constexpr int kWaitMs = 60000;
  bool waitFor(std::string_view text) {
    bool ok = caller.waitForText(text, kWaitMs);
    if (!ok) ADD_FAILURE() << "the caller never saw \"" << text << "\"; the screen:\n" << caller.screenText();
    return ok;
  }
  void type(std::string_view keys) {
    mark_ = caller.transcript().size();
    caller.type(keys);
  }
  // The index of the first of the texts the door sent since the last keys, -1 when none came in time.
  int waitForOutput(const std::vector<std::string>& texts, int timeoutMs = kWaitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
      std::string tr = caller.transcript();
      std::size_t best = std::string::npos;
      int found = -1;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        std::size_t at = tr.find(texts[i], mark_);
        if (at < best) {
          best = at;
          found = static_cast<int>(i);
        }
      }
      if (found >= 0) return found;
      if (std::chrono::steady_clock::now() >= deadline || !caller.running()) break;
      // Until the screen changes (new output), for a short while at most.
      std::string before = caller.screenText();
      caller.waitFor([&](const testing::VtermScreen& sc) { return sc.text() != before; }, 200);
    }
    ADD_FAILURE() << "the door never sent \"" << texts[0] << "\"; the screen:\n" << caller.screenText();
    return -1;
  }
  std::string received() { return caller.transcript(); }
  int waitExit() { return caller.waitForExit(kWaitMs); }

 private:
  std::size_t mark_ = 0;
};

std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return buf;
}

std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

PlayerTable readPlayers(const std::string& dir) {
  std::string bytes = readBytes(dir + "/Player.dta");
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
  return t;
}

void writePlayers(const std::string& dir, const PlayerTable& t) {
  std::string bytes(kPlayerFileSize, '\0');
  encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
  std::ofstream(dir + "/Player.dta", std::ios::binary | std::ios::trunc) << bytes;
}

ObjectRecord readShip(const std::string& dir, int n) {
  std::string bytes = readBytes(dir + "/Ship.dta");
  if (bytes.size() < static_cast<std::size_t>(n) * ObjectRecord::kSize) return {};
  return decodeObjectRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + (n - 1) * ObjectRecord::kSize);
}

// The cell of the sector that holds the ship, 0 when the ship is not on the map.
int shipCellOnMap(const std::string& dir, int galaxy, int sector, int shipNo) {
  std::string bytes = readBytes(dir + "/Galaxy.dta");
  for (int cell = 1; cell <= 48; ++cell) {
    std::size_t at = ((static_cast<std::size_t>(galaxy - 1) * 50 + (sector - 1)) * 48 + (cell - 1)) * 5;
    if (at + 5 > bytes.size()) return 0;
    int recordNo = static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
    if (bytes[at + 2] == 1 && recordNo == shipNo) return cell;
  }
  return 0;
}

std::string padded(const std::string& s) { return s + std::string(25 - s.size(), ' '); }

// Waits for the text, answering the tax inspector should he come first (a rare draw at every pass
// through the main menu, the first visit of a day included).
bool pastFines(Visit& c, const std::string& text) {
  for (int fines = 0; fines < 5; ++fines) {
    int seen = c.waitForOutput({text, "For Non-Payment of TAXES"});
    if (seen != 1) return seen == 0;
    c.type("\r");
  }
  return false;
}

// The menu prompt of a fresh title screen; a fine of the Galactic I.R.S. on the way is paid.
bool toMenu(Visit& c) { return pastFines(c, " Selection? =>"); }

// A listing or screen that ends with "Press [ENTER]", answering its "More" questions.
bool throughPages(Visit& c) {
  for (int pages = 0; pages < 20; ++pages) {
    int seen = c.waitForOutput({" More ", "More ", "Press [ENTER]"});
    if (seen < 0) return false;
    c.type("\r");
    if (seen == 2) return true;
  }
  return false;
}

class VisitJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-journey");
    testing::prepareGameDir(dir);
    testing::writeNodeSetup(dir, 0, "JOHN", "SMITH");
  }
  void TearDown() override { testing::removeTree(dir); }
  std::string dir;
};

TEST_F(VisitJourney, StrangerBecomesCaptainUsesEveryReportAndComesBackTheSameDay) {
  {
    Visit c(dir);
    ASSERT_TRUE(c.waitFor("Searching for You and Your ship..... STANDBY.."));
    ASSERT_TRUE(c.waitFor("Who is Requesting a Starship ? [20 chars] >"));
    EXPECT_TRUE(c.waitFor("U N I T E D   F E D E R A T I O N   O F   P L A N E T S"));
    c.type("captain kirk\r");
    ASSERT_TRUE(c.waitFor("Greetings Captain Captain Kirk"));
    EXPECT_TRUE(c.waitFor("You Have been given a Constitution Class Star Cruiser."));
    ASSERT_TRUE(c.waitFor("What Will You Name Your Ship ? [15 chars] >"));
    c.type("enterprise\r");
    ASSERT_TRUE(c.waitFor("Would You Like to Use ANSI SOUND??"));
    c.type("n");
    ASSERT_TRUE(toMenu(c));
    EXPECT_TRUE(c.waitFor("Vantra 4471 Version 2.96"));
    EXPECT_TRUE(c.waitFor("[Q]uit Back to BBS"));
    EXPECT_TRUE(c.waitFor("[U]Ansi-Sound ON"));

    c.type("U");
    ASSERT_TRUE(toMenu(c));
    EXPECT_TRUE(c.waitFor("[U]Ansi-Sound OFF"));
    c.type("U");
    ASSERT_TRUE(toMenu(c));
    EXPECT_TRUE(c.waitFor("[U]Ansi-Sound ON"));

    c.type("A");
    ASSERT_TRUE(c.waitFor("What Will Your New Alias Be ?  [20 chars]"));
    c.type("jim\r");
    ASSERT_TRUE(toMenu(c));
    c.type("S");
    ASSERT_TRUE(c.waitFor("What Will You Name Your Ship ? [15 chars] >"));
    c.type("defiant\r");
    ASSERT_TRUE(toMenu(c));

    c.type("N");
    ASSERT_EQ(c.waitForOutput({"Vantra Daily Log...."}), 0);
    ASSERT_TRUE(throughPages(c));
    ASSERT_TRUE(toMenu(c));

    c.type("R");
    ASSERT_EQ(c.waitForOutput({"P L A Y E R    R A N K I N G S"}), 0);
    EXPECT_EQ(c.waitForOutput({"   1.  \x1b[33mJim "}), 0);
    ASSERT_TRUE(throughPages(c));
    ASSERT_TRUE(toMenu(c));

    c.type("P");
    ASSERT_EQ(c.waitForOutput({"P L A Y E R    I N F O"}), 0);
    EXPECT_EQ(c.waitForOutput({"Constitution Class"}), 0);
    ASSERT_TRUE(throughPages(c));
    ASSERT_TRUE(toMenu(c));

    c.type("T");
    ASSERT_EQ(c.waitForOutput({"A L L I A N C E S"}), 0);
    ASSERT_TRUE(throughPages(c));
    ASSERT_TRUE(toMenu(c));

    c.type("H");
    ASSERT_EQ(c.waitForOutput({"Hall Of Fame"}), 0);
    ASSERT_TRUE(throughPages(c));
    ASSERT_TRUE(toMenu(c));

    c.type("I");
    ASSERT_EQ(c.waitForOutput({"Instructions For Playing Vantra 4471"}), 0);
    EXPECT_EQ(c.waitForOutput({"THE UNIVERSE"}), 0);
    ASSERT_TRUE(throughPages(c));
    ASSERT_TRUE(toMenu(c));

    // Aboard and back.
    c.type("B");
    ASSERT_TRUE(c.waitFor("Selection ?"));
    c.type("X");
    ASSERT_TRUE(c.waitFor("Do You Want Exit Your Ship ??"));
    c.type("Y");
    ASSERT_TRUE(toMenu(c));

    c.type("Q");
    ASSERT_TRUE(c.waitFor("Returning to Nightside BBS"));
    EXPECT_EQ(c.waitExit(), 0);
  }

  PlayerTable players = readPlayers(dir);
  const PlayerRecord& p = players[1];
  EXPECT_EQ(p.PlayerNo, 1);
  EXPECT_EQ(p.UserName.str(), padded("John Smith"));
  EXPECT_EQ(p.Alias.str(), padded("Jim"));
  EXPECT_EQ(p.LastPlayed.str(), today());
  EXPECT_EQ(p.LossCode, 0);
  EXPECT_GT(p.Credits, 0.0);
  EXPECT_LE(p.Credits, 10000.0);
  ASSERT_GT(p.ShipNo, 0);
  ObjectRecord ship = readShip(dir, p.ShipNo);
  EXPECT_EQ(ship.Name.str(), padded("Defiant"));
  EXPECT_EQ(ship.RecordNo, p.ShipNo);
  EXPECT_EQ(ship.Owner, 1);
  EXPECT_EQ(ship.Class, 1);
  EXPECT_EQ(ship.Strength, 100);
  EXPECT_EQ(ship.item(ItemKind::CrewMembers), 500);
  EXPECT_EQ(ship.item(ItemKind::FuelUnits), 500);
  EXPECT_EQ(ship.item(ItemKind::LifeSupports), 1000);
  EXPECT_EQ(ship.item(ItemKind::Shields), 250);
  EXPECT_EQ(ship.item(ItemKind::Phasors), 990);
  EXPECT_EQ(ship.item(ItemKind::HyperDrives), 1);
  EXPECT_GE(ship.item(ItemKind::StormTroopers), 250);
  EXPECT_LT(ship.item(ItemKind::StormTroopers), 750);
  EXPECT_EQ(readBytes(dir + "/Player.cnt").substr(0, 1), "1");
  // Boarding took the ship off the map and leaving put it back in the player's sector.
  EXPECT_NE(shipCellOnMap(dir, p.Galaxy, p.Sector, p.ShipNo), 0);

  // The same day again: straight to the music question and the menu, no new ship, no daily log.
  {
    Visit c(dir);
    ASSERT_TRUE(c.waitFor("Would You Like to Use ANSI SOUND??"));
    EXPECT_EQ(c.received().find("Who is Requesting a Starship"), std::string::npos);
    EXPECT_EQ(c.received().find("Records Indicate"), std::string::npos);
    c.type("y");
    ASSERT_TRUE(toMenu(c));
    EXPECT_EQ(c.received().find("Vantra Daily Log"), std::string::npos);
    EXPECT_TRUE(c.waitFor("[U]Ansi-Sound OFF"));
    c.type("Q");
    EXPECT_EQ(c.waitExit(), 0);
  }
  EXPECT_EQ(readPlayers(dir)[1].ShipNo, p.ShipNo);
}

TEST_F(VisitJourney, FirstVisitOfANewDayShowsMessagesAndTheDailyLog) {
  // A returning player last seen on an earlier day, a universal message and a news line of today.
  PlayerTable players{};
  for (int i = 1; i <= kPlayerSlots; ++i) {
    players[i].Credits = 10000;
    players[i].LastPlayed = today();
    players[i].Galaxy = 1;
    players[i].Sector = 1;
  }
  players[1].PlayerNo = 1;
  players[1].UserName = padded("John Smith");
  players[1].Alias = padded("Jim");
  players[1].LastPlayed = "01/01/20";
  players[1].ShipNo = 0;
  players[1].LossCode = 1002;  // stolen by player 2
  players[2].PlayerNo = 2;
  players[2].UserName = padded("Harry Mudd");
  players[2].Alias = padded("Mudd\x1b[2J");
  writePlayers(dir, players);
  std::ofstream(dir + "/Player.cnt", std::ios::binary) << "2\r\n";
  std::ofstream(dir + "/Player.Msg", std::ios::binary) << "0 " << today() << " 2 Welcome to the frontier\r\n";
  std::ofstream(dir + "/Vt4471.Nws", std::ios::binary) << today() << " 0 0 10 0 0 \r\n";

  Visit c(dir);
  ASSERT_TRUE(c.waitFor("The Records Indicate Your Ship was Stolen."));
  ASSERT_TRUE(c.waitFor("Captain Mudd[2J wanted control of your Ship."));
  ASSERT_TRUE(c.waitFor("What Will You Name Your Ship ? [15 chars] >"));
  c.type("\r");
  ASSERT_TRUE(c.waitFor("Would You Like to Use ANSI SOUND??"));
  c.type("n");
  // The daily arrival (odd jobs for a player without planets) ends on a key; then the messages, the log
  // and the news.
  ASSERT_TRUE(pastFines(c, "Credits Doing Odd Jobs."));
  c.type("\r");
  ASSERT_TRUE(c.waitFor("Posted this Universal Message on"));
  EXPECT_TRUE(c.waitFor("Welcome to the frontier"));
  ASSERT_TRUE(c.waitFor("End Of Messages."));
  c.type("\r");
  ASSERT_EQ(c.waitForOutput({"Vantra Daily Log...."}), 0);
  EXPECT_TRUE(c.waitFor("Event Maintenance Run."));
  ASSERT_EQ(c.waitForOutput({"Press [ENTER]"}), 0);
  c.type("\r");
  ASSERT_TRUE(toMenu(c));
  c.type("Q");
  EXPECT_EQ(c.waitExit(), 0);
  // No control character of the other player's alias reached this caller.
  EXPECT_EQ(c.received().find("Mudd\x1b"), std::string::npos);

  PlayerTable after = readPlayers(dir);
  EXPECT_EQ(after[1].LastPlayed.str(), today());
  EXPECT_EQ(after[1].LossCode, 0);
  ASSERT_GT(after[1].ShipNo, 0);
  EXPECT_EQ(readShip(dir, after[1].ShipNo).Name.str(), padded("Rossinante`"));
}

}  // namespace
}  // namespace vt
