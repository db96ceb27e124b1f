/*
 * Checks the alliance file down to its bytes, and the rules for handing out alliance numbers. Most
 * tests write a file image, call the accessors, which go to the file by number, and compare the
 * values or the bytes left behind. A write takes the record as it was read earlier as its base,
 * and the tests on shared use depend on that to keep the changes of two nodes. Numbers are chosen
 * from a table of player slots together with the claims made the same day, so a claim counts
 * before any slot shows it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/real6.h"
#include "failing_env.h"
#include "recording_screen.h"
#include "store/alliance_file.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::NoticeCatcher;
using testing::TestEnv;

// Builds the bytes of a file whose values follow from the record number: record 2 has chief 12 and
// a treasury of 200. Dissolved has to be cleared because emptyAlliance() sets it.
std::string fileOfRecords(int count) {
  std::string out;
  for (int n = 1; n <= count; ++n) {
    AllianceRecord r;
    emptyAlliance(r);
    r.AllianceNo = static_cast<uint8_t>(n);
    r.Dissolved = 0;
    r.Chief = static_cast<uint8_t>(n + 10);
    r.Treasury = 100.0 * n;
    r.Name = "Alliance " + std::to_string(n);
    r.Password = "Secret";
    uint8_t b[AllianceRecord::kSize];
    encodeAlliance(r, b);
    out.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  return out;
}

// Fixes the layout of the 55 bytes. The strings start with a length byte, at 8, 37 and 46, and the
// treasury is a six-byte real at 2. The password has bytes 38 to 45 for its text, hence its limit
// of 8 characters.
TEST(AllianceRecord, FieldOffsets) {
  AllianceRecord r;
  r.AllianceNo = 7;
  r.Chief = 42;
  r.Treasury = 2.0;
  r.Name = "Red";
  r.Dissolved = 0;
  r.Reserved = 0xFFFF;
  r.Password = "pw";
  r.Created = "12/16/26";
  uint8_t b[AllianceRecord::kSize];
  encodeAlliance(r, b);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(b[1], 42);
  EXPECT_DOUBLE_EQ(decodeReal6(b + 2), 2.0);
  EXPECT_EQ(b[8], 3);
  EXPECT_EQ(b[9], 'R');
  EXPECT_EQ(b[34], 0);
  EXPECT_EQ(b[35], 0);  // the reserved word is always written as 0
  EXPECT_EQ(b[36], 0);
  EXPECT_EQ(b[37], 2);
  EXPECT_EQ(b[46], 8);
  EXPECT_EQ(b[54], '6');
}

TEST(AllianceFile, MissingFileIsCreatedWithOneEmptyRecord) {
  TestEnv env;
  // The read itself creates the file. A dissolved record answers with this word even though its
  // stored date is the current day, as the checks below show.
  EXPECT_EQ(allianceCreated(1), "Disolved");
  std::string file = env.readFile("Vt4471.Aly");
  ASSERT_EQ(file.size(), 55u);
  AllianceRecord r;
  decodeAlliance(reinterpret_cast<const uint8_t*>(file.data()), &r);
  EXPECT_EQ(r.Dissolved, 1);
  EXPECT_EQ(r.Password, "Unformed");
  EXPECT_EQ(r.Created, "12/16/26");
}

TEST(AllianceFile, RecordPastTheEndIsAReadErrorAndReadsDissolved) {
  TestEnv env;
  env.writeFile("Vt4471.Aly", fileOfRecords(2));
  NoticeCatcher notices;
  EXPECT_EQ(allianceName(2), "Alliance 2");
  EXPECT_EQ(allianceChief(2), 12);
  EXPECT_DOUBLE_EQ(allianceTreasury(2), 200.0);
  EXPECT_TRUE(NoticeCatcher::seen().empty());
  // The file ends after record 2. The failed read leaves a dissolved record, so the accessors give
  // an empty password and chief 0 besides the notice.
  EXPECT_EQ(allianceCreated(3), "Disolved");
  EXPECT_EQ(alliancePassword(3), "");
  EXPECT_EQ(allianceChief(3), 0);
  ASSERT_FALSE(NoticeCatcher::seen().empty());
  EXPECT_EQ(NoticeCatcher::seen()[0], "File Read Error.");
}

TEST(AllianceFile, NegativeNumbersReadEmptyWithoutTouchingTheFile) {
  TestEnv env;
  std::string content = fileOfRecords(2);
  env.writeFile("Vt4471.Aly", content);
  NoticeCatcher notices;
  AllianceRecord r;
  // As a signed byte 200 is -56, so it counts as negative. Unlike a number past the end it raises
  // no notice, and the write below is dropped.
  readAlliance(200, r);
  EXPECT_EQ(r.Dissolved, 1);
  EXPECT_TRUE(NoticeCatcher::seen().empty());
  writeAlliance(200, 1, 5.0, "X", "Y", "Z", r);
  EXPECT_EQ(env.readFile("Vt4471.Aly"), content);
}

TEST(AllianceFile, EmptyArgumentsKeepTheRecordsValues) {
  TestEnv env;
  env.writeFile("Vt4471.Aly", fileOfRecords(2));
  AllianceRecord r;
  readAlliance(2, r);
  writeAlliance(2, 12, 200.0, "", "", "", r);
  readAlliance(2, r);
  EXPECT_EQ(r.Password, "Secret");
  EXPECT_EQ(r.Name, "Alliance 2");
  // The password field holds 8 characters, so the rest of this one is cut off.
  writeAlliance(2, 12, 200.0, "", "NewPassword", "", r);
  EXPECT_EQ(alliancePassword(2), "NewPassw");
}

TEST(AllianceFile, WriteBeyondTheEndFillsTheGapWithUnformedRecords) {
  TestEnv env;
  env.writeFile("Vt4471.Aly", fileOfRecords(1));
  AllianceRecord r;
  emptyAlliance(r);
  // Record 4 goes into a file of one record. Records 2 and 3 must be filled in as dissolved, or
  // their bytes would read as alliances nobody formed.
  writeAlliance(4, 9, 0.0, "Late", "pw", "12/16/26", r);
  EXPECT_EQ(env.readFile("Vt4471.Aly").size(), 4u * 55);
  EXPECT_EQ(allianceCreated(2), "Disolved");
  EXPECT_EQ(allianceCreated(3), "Disolved");
  EXPECT_EQ(allianceName(4), "Late");
  EXPECT_EQ(allianceName(1), "Alliance 1");
}

TEST(AllianceFile, TwoNodesDepositingAtOnceBothCount) {
  TestEnv env;
  env.writeFile("Vt4471.Aly", fileOfRecords(3));
  AllianceRecord nodeA, nodeB;
  readAlliance(3, nodeA);
  readAlliance(3, nodeB);
  // Both nodes read a treasury of 300. Each write adds its difference from the record it read, +50
  // and +20, to what the file holds now, giving 370. Storing the totals as passed would leave 320
  // and lose the first deposit.
  writeAlliance(3, nodeA.Chief, nodeA.Treasury + 50.0, "", "", "", nodeA);
  writeAlliance(3, nodeB.Chief, nodeB.Treasury + 20.0, "", "NewPw", "", nodeB);
  EXPECT_DOUBLE_EQ(allianceTreasury(3), 370.0);
  EXPECT_EQ(alliancePassword(3), "NewPw");
}

TEST(AllianceNumbers, NextNumberFollowsTheHighestThenFillsGaps) {
  // Makes a table of 100 slots where player i + 1 belongs to the i-th alliance listed. Player
  // number 0 marks a free slot.
  auto slots = [](std::vector<int> alliances) {
    std::vector<SlotAlliance> s(100);
    for (std::size_t i = 0; i < s.size(); ++i) s[i].PlayerNo = 0;
    for (std::size_t i = 0; i < alliances.size(); ++i) s[i] = {static_cast<int32_t>(i + 1), static_cast<uint8_t>(alliances[i])};
    return s;
  };
  EXPECT_EQ(nextAllianceNoAmong(slots({})), 1);
  // The gaps at 3 and 4 are passed over as long as there is room above the highest number.
  EXPECT_EQ(nextAllianceNoAmong(slots({1, 2, 5})), 6);
  std::vector<int> gap = {20};
  for (int a = 1; a <= 19; ++a)
    if (a != 7) gap.push_back(a);
  // With 20 taken there is nothing above, so the lowest gap is used. When all 20 are taken the
  // answer is 0, meaning none.
  EXPECT_EQ(nextAllianceNoAmong(slots(gap)), 7);
  std::vector<int> all;
  for (int a = 1; a <= 20; ++a) all.push_back(a);
  EXPECT_EQ(nextAllianceNoAmong(slots(all)), 0);

  std::vector<SlotAlliance> last(100);
  last[99] = {100, 4};
  EXPECT_EQ(nextAllianceNoAmong(last), 5);
  EXPECT_TRUE(isAllianceInUseAmong(4, last));
  EXPECT_FALSE(isAllianceInUseAmong(3, last));
  last[99].PlayerNo = 0;  // a free slot is not counted
  EXPECT_FALSE(isAllianceInUseAmong(4, last));
  // Slot 100 is free by now, so the claimed number 2 is the highest one in use.
  EXPECT_EQ(nextAllianceNoAmong(last, {2}), 3);
}

TEST(AllianceNumbers, TwoNodesClaimingAtOnceGetDifferentNumbers) {
  TestEnv env;
  std::vector<SlotAlliance> table(100);  // neither node's table shows the other's new alliance
  table[0] = {1, 1};
  // Both calls get the same table, so only the claim that the first one leaves in the file can
  // steer the second to 3.
  uint8_t a = claimAllianceNoAmong(1, table);
  uint8_t b = claimAllianceNoAmong(2, table);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(nextAllianceNoAmong(table, alliancesClaimedToday()), 4);
  // The claimant then names it; the claim record is the base of that write.
  AllianceRecord r = allianceRun().buffer;
  EXPECT_EQ(r.AllianceNo, 3);
  writeAlliance(3, 2, 0.0, "Blue", "pw", "12/16/26", r);
  EXPECT_EQ(allianceName(3), "Blue");
  EXPECT_EQ(allianceChief(3), 2);
  // The next day a claimed number whose players all left is free again.
  env.clock().day = 17;
  // Yesterday's claims no longer count and the table still shows only alliance 1, so 2 is offered
  // again.
  EXPECT_EQ(nextAllianceNoAmong(table, alliancesClaimedToday()), 2);
}

TEST(AllianceFileDeathTest, RefusedWriteStopsWithTheRuntimeErrorNumber) {
  TestEnv env;
  env.writeFile("Vt4471.Aly", fileOfRecords(1));
  AllianceRecord r;
  readAlliance(1, r);
  // The statement runs in a child process, so the full disk never becomes this process's
  // environment. The directory is shared, though, so the comparison afterwards does show whether
  // the child changed the file.
  EXPECT_EXIT(
      {
        testing::FullDiskEnv full(&env);
        setEnv(&full);
        writeAlliance(1, 1, 1.0, "", "", "", r);
      },
      ::testing::ExitedWithCode(101), "Runtime error 101");
  EXPECT_EQ(env.readFile("Vt4471.Aly"), fileOfRecords(1));
}

}  // namespace
}  // namespace vt
