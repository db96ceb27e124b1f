/*
 * Checks the small state files of a game directory: the shipyard's price list, the name of the
 * last player to die and the date stamp. The tests change state through the store's functions,
 * then compare the file's bytes or load it again. The shipyard list lives in one shared run that a
 * load fills and a save writes out, so a load must come first. Failures are played by wrapping the
 * test environment in one that refuses the operation.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/real6.h"
#include "failing_env.h"
#include "recording_screen.h"
#include "store/state_files.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::NoticeCatcher;
using testing::TestEnv;

TEST(ShipyardList, LayoutPutsTheSecondUseFlagsAtBytes90And97) {
  ShipyardList list{};
  list[0].Price = 1500.0;
  list[12].Available = 1;
  list[13].Available = 1;
  uint8_t block[kShipyardFileSize];
  encodeShipyardList(list, block);
  // Each line takes 7 bytes, a 6-byte price and then its flag, so index 12 has its flag at 12 * 7
  // + 6 = 90.
  EXPECT_EQ(block[90], 1);
  EXPECT_EQ(block[97], 1);
  EXPECT_EQ(block[6], 0);
  EXPECT_DOUBLE_EQ(decodeReal6(block), 1500.0);
  ShipyardList back;
  decodeShipyardList(block, &back);
  EXPECT_EQ(back, list);
}

TEST(ShipyardList, MissingFileLoadsZeroAndSavesNothingAvailable) {
  TestEnv env;
  loadShipyardList();
  shipyardLine(2).Price = 700.0;
  saveShipyardList();
  std::string file = env.readFile("Pllist.Dta");
  ASSERT_EQ(file.size(), 98u);
  for (int n = 0; n < 14; ++n) EXPECT_EQ(file[7 * n + 6], 0) << "line " << n + 1;
  EXPECT_DOUBLE_EQ(decodeReal6(reinterpret_cast<const uint8_t*>(file.data()) + 7), 700.0);
}

TEST(ShipyardList, OverlappingVisitsKeepEachOthersChanges) {
  TestEnv env;
  loadShipyardList();
  resetShipyardStock();
  saveShipyardList();  // all 14 available

  // Visit A and visit B both load the list; A sells out line 3, B enters a wrong alliance password
  // (line 13) and prices line 5. B ends last.
  loadShipyardList();
  // The copy sets visit A's state aside, because the next load overwrites the shared run.
  ShipyardRun visitA = shipyardRun();
  visitA.lines[2].Available = 0;
  loadShipyardList();
  shipyardLine(13).Available = 0;
  shipyardLine(5).Price = 1234.0;
  ShipyardRun visitB = shipyardRun();

  shipyardRun() = visitA;
  saveShipyardList();
  shipyardRun() = visitB;
  saveShipyardList();

  loadShipyardList();
  EXPECT_EQ(shipyardLine(3).Available, 0);
  EXPECT_EQ(shipyardLine(13).Available, 0);
  EXPECT_EQ(shipyardLine(14).Available, 1);
  EXPECT_DOUBLE_EQ(shipyardLine(5).Price, 1234.0);
}

TEST(ShipyardList, DamagedFileSizesReadSafely) {
  TestEnv env;
  env.writeFile("Pllist.Dta", std::string(50, '\x01'));
  loadShipyardList();
  EXPECT_EQ(shipyardLine(7).Available, 1);  // byte 48 lies in the file ...
  EXPECT_EQ(shipyardLine(8).Available, 0);  // ... byte 55 does not: zero
  saveShipyardList();
  EXPECT_EQ(env.readFile("Pllist.Dta").size(), 98u);

  env.writeFile("Pllist.Dta", std::string(98, '\0') + "junk beyond the block");
  loadShipyardList();
  saveShipyardList();
  EXPECT_EQ(env.readFile("Pllist.Dta").size(), 98u);
}

TEST(ShipyardListDeathTest, RefusedSaveStopsWithTheRuntimeErrorNumber) {
  TestEnv env;
  // The statement runs in a child process, so neither the exit nor the swapped environment reaches
  // the test itself.
  EXPECT_EXIT(
      {
        testing::FullDiskEnv full(&env);
        setEnv(&full);
        loadShipyardList();
        saveShipyardList();
      },
      ::testing::ExitedWithCode(101), "Runtime error 101");
}

TEST(JustDied, OnlyTheLastDeathCountsAndMaintenanceClearsIt) {
  TestEnv env;
  EXPECT_FALSE(diedRecently("Ann Able"));
  recordDeath("Ann Able");
  recordDeath("Bob Baker");
  EXPECT_FALSE(diedRecently("Ann Able"));
  EXPECT_TRUE(diedRecently("Bob Baker"));
  EXPECT_EQ(env.readFile("JustDied.Usr"), "Bob Baker\r\n");
  // Names are cut to 25 characters, so the 30 written here are found again under the first 25.
  recordDeath(std::string(30, 'x'));
  EXPECT_TRUE(diedRecently(std::string(25, 'x')));
  // Once the file is gone the answer turns to false, so it has to come from the file and not from
  // memory.
  ASSERT_EQ(::unlink(env.path("JustDied.Usr").c_str()), 0);
  EXPECT_FALSE(diedRecently(std::string(25, 'x')));
}

// Opening any file is refused (access denied).
class Unreadable : public ForwardingEnv {
 public:
  explicit Unreadable(Env* e) : ForwardingEnv(e) {}
  Status openFile(std::string_view n, const OpenOptions&, std::unique_ptr<File>*) override {
    return Status::error(kAccessDenied, "open", n);
  }
};

TEST(JustDied, UnreadableFileIsReportedOnTheLocalScreen) {
  TestEnv env;
  // The death is recorded while the file can still be opened, so the false below comes from the
  // refusal and not from a missing name.
  recordDeath("Ann Able");
  NoticeCatcher notices;
  Unreadable locked(&env);
  setEnv(&locked);
  EXPECT_FALSE(diedRecently("Ann Able"));
  setEnv(&env);
  ASSERT_EQ(NoticeCatcher::seen().size(), 1u);
  EXPECT_EQ(NoticeCatcher::seen()[0].rfind("I/O Error....", 0), 0u);
}

TEST(DateFile, StampCreatesAndReplaces) {
  TestEnv env;
  stampDateFile();
  EXPECT_EQ(env.readFile("Datefil.Dat"), "12/16/26\r\n");
  env.clock().day = 17;
  stampDateFile();
  EXPECT_EQ(env.readFile("Datefil.Dat"), "12/17/26\r\n");
}

}  // namespace
}  // namespace vt
