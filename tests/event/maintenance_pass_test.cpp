// The maintenance pass on small hand-made universes: the walk over every kind, the counter lowered for
// records the file lacks, freed records and the object built in their place, the message purge, and a
// game directory without a player file.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "event/maintenance_run.h"
#include "event/message_purge.h"
#include "event/service_screen.h"
#include "platform/local_screen.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::TestEnv;

// Plain lines collected in memory.
class CapturedLines {
 public:
  // Members are initialised in the order they are declared. buf_ and size_ must come before file_,
  // so that their starting values are set before open_memstream takes their addresses, and file_
  // before screen_, which writes to it.
  CapturedLines() : file_(open_memstream(&buf_, &size_)), screen_(file_) {}
  ~CapturedLines() {
    // Closing the stream may still write to the buffer or move it, so the free has to come second.
    // The buffer belongs to the caller of open_memstream, not to the stream.
    std::fclose(file_);
    std::free(buf_);
  }
  ServiceScreen& screen() { return screen_; }
  std::vector<std::string> lines() {
    // The stream brings buf_ and size_ up to date when it is flushed or closed; reading them
    // without a flush could miss the latest output.
    screen_.flush();
    std::vector<std::string> out;
    std::istringstream in(std::string(buf_, size_));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::string text() {
    screen_.flush();
    return std::string(buf_, size_);
  }

 private:
  char* buf_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
  PlainServiceScreen screen_;
};

class MaintenancePass : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStoreState();
    // A map of zero bytes in its full size. Since objects() writes no map cells, any cell a test
    // later finds was placed by the maintenance run.
    env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
  }

  void withPlayerFile() {
    loadPlayers();
    // The player file stays on disk while the memory is emptied again, so the run starts as a new
    // process would.
    resetStoreState();
  }

  // Records 1..n of a kind, held by the Klingons, and the counter and free list given.
  void objects(ObjectKind kind, int n, const std::string& ndx, const std::string& del = "") {
    for (int i = 1; i <= n; ++i) {
      // Objects and devices have different record layouts and writers. A failed ASSERT in here
      // returns from this helper alone, and the test itself carries on.
      if (isObjectRecordKind(kind)) {
        ObjectRecord r;
        r.Name = "Old " + std::to_string(i);
        r.RecordNo = static_cast<uint16_t>(i);
        r.Owner = owner::kKlingons;
        r.Class = 1;
        r.Strength = 100;
        ASSERT_TRUE(writeObjectRecord(kind, r).ok());
      } else {
        DeviceRecord d{.RecordNo = static_cast<uint16_t>(i), .Owner = owner::kKlingons, .Strength = 5, .Mark = 1};
        ASSERT_TRUE(writeDeviceRecord(kind, d).ok());
      }
    }
    // The counter and the free list are taken as given and not checked against n, which lets a
    // test promise more records than exist. With no free list given, no del file is written.
    env.writeFile(kindFileName(kind, "ndx"), ndx);
    if (!del.empty()) env.writeFile(kindFileName(kind, "del"), del);
  }

  std::vector<MapCell> cellsOf(ObjectKind kind) {
    std::vector<MapCell> found;
    std::string map = env.readFile("Galaxy.dta");
    // Cells are five bytes each, and the bound skips an incomplete one at the end.
    for (std::size_t at = 0; at + 5 <= map.size(); at += 5) {
      MapCell c = decodeMapCell(reinterpret_cast<const uint8_t*>(map.data() + at));
      if (c.Kind == kind) found.push_back(c);
    }
    return found;
  }

  std::vector<NewsLine> news() {
    std::vector<NewsLine> out;
    std::istringstream in(env.readFile("Vt4471.Nws"));
    for (std::string l; std::getline(in, l);) {
      // getline cuts at the line feed and leaves the carriage return, which would otherwise reach
      // the parser as part of the line.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      NewsLine n;
      EXPECT_TRUE(parseNewsLine(l, &n)) << l;
      out.push_back(n);
    }
    return out;
  }

  static int count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    // Counts the lines that contain the text, so two matches within one line count once.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  TestEnv env;
};

TEST_F(MaintenancePass, WalksEveryKindLowersTheCounterAndRebuildsWhatWasLost) {
  // Without a player file the run skips all the checks, and nothing below would happen.
  withPlayerFile();
  env.writeFile("JustDied.Usr", "Some Body\r\n");
  objects(ObjectKind::Ship, 8, "10\r\n");                          // two promised records missing
  objects(ObjectKind::Port, 5, "5\r\n", "4\r\n2\r\n5\r\n");         // three lost: one rebuilt, as number 4
  objects(ObjectKind::Starbase, 4, "4\r\n", "1\r\n3\r\n");          // two lost: none rebuilt
  objects(ObjectKind::Mine, 6, "6\r\n", "6\r\n1\r\n2\r\n3\r\n");     // four lost: one rebuilt, as 6
  CapturedLines out;
  MaintenanceTally t = runMaintenance(out.screen());
  std::vector<std::string> lines = out.lines();

  EXPECT_FALSE(env.exists("JustDied.Usr"));
  EXPECT_EQ(lines.front(), "Vantra 4471 Universe Maintenance Program.    ver.  2.95");
  EXPECT_EQ(lines.back(), "The Universe has been Serviced.");
  EXPECT_EQ(lines[lines.size() - 2], "");
  // The heading shows the counter as found, 10, before the run lowers it to the 8 records that
  // exist.
  EXPECT_EQ(count(lines, "There Are 10 Ships to Check."), 1);
  EXPECT_EQ(count(lines, "There Are 6 Mines to Check.   "), 0);  // trailing blanks are not kept
  EXPECT_EQ(count(lines, "There Are 6 Mines to Check."), 1);
  EXPECT_EQ(count(lines, "There Are 0 Planets to Check."), 1);
  EXPECT_EQ(count(lines, "Ship Old 1 Owned by The Klingons"), 1);
  // Devices have no name, which leaves two blanks between the kind and the owner.
  EXPECT_EQ(count(lines, "Mine  Owned by The Klingons"), 6);
  EXPECT_EQ(count(lines, "   DELETED"), 3 + 2 + 4);
  EXPECT_EQ(count(lines, "Restoring...Port   Restored.   4"), 1) << out.text();
  EXPECT_EQ(count(lines, "Restoring...Mine   Restored.   6"), 1) << out.text();
  EXPECT_EQ(count(lines, "Restoring..."), 2);
  for (const auto& l : lines) EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;

  // The file holds 8 ships against a counter of 10, so the counter drops to 8 and the tally
  // reports 8 checked and 2 unreadable.
  EXPECT_EQ(env.readFile("Ship.ndx"), "8\r\n");
  EXPECT_EQ(t.kinds[1].checked, 8);
  EXPECT_EQ(t.kinds[1].unreadable, 2);
  // Number 4 headed the list and was used for the rebuilt port; the remaining numbers keep their
  // order. The port counter stays at 5 because a freed number was reused.
  EXPECT_EQ(env.readFile("Port.del"), "2\r\n5\r\n");
  EXPECT_EQ(env.readFile("Starbase.del"), "1\r\n3\r\n");
  EXPECT_EQ(env.readFile("Mine.del"), "1\r\n2\r\n3\r\n");
  EXPECT_EQ(env.readFile("Port.ndx"), "5\r\n");

  ObjectRecord port;
  ASSERT_TRUE(readObjectRecord(ObjectKind::Port, 4, port).ok());
  EXPECT_EQ(port.RecordNo, 4);
  EXPECT_LE(port.Name.size(), 8u);
  // objects() gave this record the name Old 4 and a strength of 100. Another name and a strength
  // below 70 show that the record was built anew, not just taken off the free list.
  EXPECT_NE(port.Name.str().substr(0, 3), "Old");
  EXPECT_TRUE(port.Owner <= 0 && port.Owner >= -6);
  EXPECT_EQ(port.Class, 1);
  EXPECT_LT(port.Strength, 70);
  EXPECT_GE(port.item(ItemKind::FuelUnits), 300);
  std::vector<MapCell> ports = cellsOf(ObjectKind::Port);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].RecordNo, 4);
  // The map cell repeats the owner held in the record, so the two have to be written with the same
  // value.
  EXPECT_EQ(ports[0].Owner, port.Owner);
  EXPECT_TRUE(cellsOf(ObjectKind::Starbase).empty());
  std::vector<MapCell> mines = cellsOf(ObjectKind::Mine);
  ASSERT_EQ(mines.size(), 1u);
  EXPECT_EQ(mines[0].RecordNo, 6);

  std::vector<NewsLine> n = news();
  // Stops the test here if the count is wrong, because the lines below index both entries. The
  // order matters too: the run is reported before anything it restores.
  ASSERT_EQ(n.size(), 2u);  // the run, then the port; a device gets no news line
  EXPECT_EQ(n[0].event, 10);
  EXPECT_EQ(n[0].actor, 0);
  EXPECT_EQ(n[1].event, 5);
  EXPECT_EQ(n[1].kind, 2);
  EXPECT_EQ(n[1].actor, port.Owner);
  EXPECT_TRUE(n[1].galaxy >= 1 && n[1].galaxy <= 95);
}

TEST_F(MaintenancePass, ResuppliesAboutOneObjectInTen) {
  withPlayerFile();
  objects(ObjectKind::Planet, 1000, "1000\r\n");
  CapturedLines out;
  MaintenanceTally t = runMaintenance(out.screen());
  std::vector<std::string> lines = out.lines();
  EXPECT_EQ(count(lines, "   Re-Supplied Planet"), t.kinds[4].resupplied);
  // At one in ten, 1000 planets give about 100 with a standard deviation near 9.5. The bounds of
  // 60 and 140 lie some four deviations out, so chance should hardly ever fail the test.
  EXPECT_GT(t.kinds[4].resupplied, 60);
  EXPECT_LT(t.kinds[4].resupplied, 140);
  int grown = 0;
  for (int i = 1; i <= 1000; ++i) {
    ObjectRecord r;
    readObjectRecord(ObjectKind::Planet, i, r);
    ASSERT_EQ(r.RecordNo, i);  // written back at its own place
    // The planets start with all items at zero, so crew or credits on one show that it was
    // resupplied.
    grown += r.item(ItemKind::CrewMembers) != 0 || r.item(ItemKind::Credits) != 0;
  }
  // With 100 planets resupplied, at least 90 must show growth. The upper bound below makes sure
  // that no other planet grew.
  EXPECT_GE(grown, t.kinds[4].resupplied * 9 / 10);  // growth draws may all come out 0, rarely
  EXPECT_LE(grown, t.kinds[4].resupplied);
}

TEST_F(MaintenancePass, WithoutAPlayerFileCreatesItAndSkipsTheChecks) {
  // withPlayerFile is left out on purpose. The freed ships and the old message would both be
  // changed by a normal pass, so finding them untouched proves that the checks were skipped.
  objects(ObjectKind::Ship, 3, "3\r\n", "1\r\n2\r\n3\r\n");
  env.writeFile("Ship.Msg", "1 01/01/20 0 2 ancient\r\n");
  std::string ships = env.readFile("Ship.dta");
  CapturedLines out;
  MaintenanceTally t = runMaintenance(out.screen());
  EXPECT_FALSE(t.playerFileExisted);
  EXPECT_TRUE(env.exists("Player.dta"));
  EXPECT_EQ(env.readFile("Ship.dta"), ships);
  EXPECT_EQ(env.readFile("Ship.del"), "1\r\n2\r\n3\r\n");
  EXPECT_EQ(env.readFile("Ship.Msg"), "1 01/01/20 0 2 ancient\r\n");
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"Vantra 4471 Universe Maintenance Program.    ver.  2.95", "",
                                                   "The Universe has been Serviced."}));
  // The run still reports itself in the news, though it checked nothing.
  ASSERT_EQ(news().size(), 1u);
}

TEST_F(MaintenancePass, PurgesMessagesOlderThanThreeMonthsAndKeepsLinesItCannotRead) {
  // Today is 12/16/26.
  env.writeFile("Planet.Msg",
                "3 08/30/26 0 4 four months ago\r\n"
                "3 09/01/26 0 4 three months ago\r\n"
                "\r\n"
                "not a message at all\r\n"
                "7 12/15/26 0 2 yesterday\r\n"
                "9 01/02/26 0 2 last january\r\n"
                "12 A\r\n");
  CapturedLines out;
  out.screen().write("Purging Old Messages..");
  // Age is counted in calendar months, not days: 12 - 9 = 3 keeps September 1, while 12 - 8 = 4
  // removes August 30. Together with January that makes 2. The blank line disappears as well but
  // is not counted.
  EXPECT_EQ(purgeObjectMessages(ObjectKind::Planet, out.screen()), 2);
  EXPECT_EQ(env.readFile("Planet.Msg"),
            "3 09/01/26 0 4 three months ago\r\n"
            "not a message at all\r\n"
            "7 12/15/26 0 2 yesterday\r\n"
            "12 A\r\n");
  // The purge continues the line already begun on the screen and adds two dots to it.
  EXPECT_EQ(out.lines(), std::vector<std::string>{"Purging Old Messages...."});
  // A kind without a message file gives 0, and the purge must not create the file.
  EXPECT_EQ(purgeObjectMessages(ObjectKind::Probe, out.screen()), 0);
  EXPECT_FALSE(env.exists("Probe.Msg"));

  // Around the year's end: in February, November is three months back and October four.
  env.clock().month = 2;
  env.writeFile("Ship.Msg", "1 11/20/26 0 1 november\r\n2 10/20/26 0 1 october\r\n");
  EXPECT_EQ(purgeObjectMessages(ObjectKind::Ship, out.screen()), 1);
  EXPECT_EQ(env.readFile("Ship.Msg"), "1 11/20/26 0 1 november\r\n");
}

TEST_F(MaintenancePass, LocalScreenShowsTheHeadingsInTheirRows) {
  withPlayerFile();
  objects(ObjectKind::Ship, 2, "2\r\n");
  objects(ObjectKind::Planet, 9, "9\r\n");
  objects(ObjectKind::Seeker, 2, "2\r\n");
  // The local screen is shared state, so text left by an earlier test has to go before rows are
  // compared.
  resetLocalScreen();
  LocalServiceScreen screen;
  runMaintenance(screen);
  uint8_t ch = 0, attr = 0;
  // The arguments are the first column, the last column and the row: columns 1 to 55 hold the 55
  // characters of the title. screenCell takes the column and then the row.
  EXPECT_EQ(screenText(1, 55, 1), "Vantra 4471 Universe Maintenance Program.    ver.  2.95");
  screenCell(1, 1, ch, attr);
  EXPECT_EQ(attr, 14);
  // The devices' sections reuse the rows of ships, ports and starbases; the planets' stays.
  EXPECT_EQ(screenText(3, 31, 15), "There Are 9 Planets to Check.");
  EXPECT_EQ(screenText(3, 16, 17), "Planet Old 9 O");  // the last line scrolled up in rows 16 to 18
  // Here the heading keeps its three trailing blanks, columns 3 to 34 being 32 characters, unlike
  // the plain output, which drops them.
  EXPECT_EQ(screenText(3, 34, 11), "There Are 2 Seekers to Check.   ");
  EXPECT_EQ(screenText(3, 31, 12), "Seeker  Owned by The Klingons");
  // Row 3 first held the ships' heading; the mines, walked later, have overwritten it.
  EXPECT_EQ(screenText(3, 32, 3), "There Are 0 Mines to Check.   ");
  screenCell(3, 15, ch, attr);
  // The low four bits of the attribute are the text colour; the mask leaves the background out of
  // the comparison.
  EXPECT_EQ(attr & 0x0F, 7);
  screenCell(3, 12, ch, attr);
  EXPECT_EQ(attr & 0x0F, 15);
  EXPECT_EQ(screenText(1, 31, 24), "The Universe has been Serviced.");
  screenCell(1, 24, ch, attr);
  EXPECT_EQ(attr & 0x0F, 12);
}

}  // namespace
}  // namespace vt
