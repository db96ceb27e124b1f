// Object record files: reads, writes, the numbering through .ndx/.del, and damaged or refused files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/bytes.h"
#include "store/object_store.h"
#include "store/store_state.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::TestEnv;

// The store state is shared by all tests in the process, so it is reset before each one; a pending
// error or loaded object would otherwise carry over.
class ObjectStore : public ::testing::Test {
 protected:
  void SetUp() override { resetStoreState(); }
  TestEnv env;
};

// Several tests below count on these values, above all the crew of 100 and the strength of 500.
ObjectRecord sample(uint16_t n, const char* name = "Probe One") {
  ObjectRecord r;
  r.Name = name;
  r.RecordNo = n;
  r.Owner = 3;
  r.Strength = 500;
  r.item(ItemKind::CrewMembers) = 100;
  return r;
}

TEST_F(ObjectStore, WriteThenReadAtOwnPlace) {
  // Three records of 83 bytes are there. Record 10 starts at 9 * 83, so the write has to lengthen
  // the file over the gap.
  env.writeFile("Planet.dta", std::string(3 * 83, 'x'));
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Planet, sample(10)).ok());
  EXPECT_EQ(env.readFile("Planet.dta").size(), 10u * 83);  // extended to 10 records
  ObjectRecord r;
  ASSERT_TRUE(readObjectRecord(ObjectKind::Planet, 10, r).ok());
  EXPECT_EQ(r, sample(10));
  EXPECT_EQ(env.readFile("Planet.dta").substr(0, 83), std::string(83, 'x'));
}

// Number 0 means no record. Writing one succeeds without doing anything and does not even create
// the file.
TEST_F(ObjectStore, RecordNumberZeroWritesNothing) {
  EXPECT_TRUE(writeObjectRecord(ObjectKind::Ship, sample(0)).ok());
  EXPECT_FALSE(env.exists("Ship.dta"));
  EXPECT_TRUE(writeDeviceRecord(ObjectKind::Mine, DeviceRecord{}).ok());
  EXPECT_FALSE(env.exists("Mine.dta"));
}

TEST_F(ObjectStore, ReadingCreatesMissingFileAndBeyondEndIsZero) {
  // The record starts out filled, so that the test can tell a record set to zero from one left
  // untouched.
  ObjectRecord r = sample(9);
  EXPECT_TRUE(readObjectRecord(ObjectKind::Port, 5, r).ok());
  EXPECT_TRUE(env.exists("Port.dta"));
  EXPECT_EQ(r, ObjectRecord{});
  DeviceRecord d{.RecordNo = 4};
  EXPECT_TRUE(readDeviceRecord(ObjectKind::Seeker, 1, d).ok());
  EXPECT_TRUE(env.exists("Seeker.dta"));
  EXPECT_EQ(d, DeviceRecord{});
}

TEST_F(ObjectStore, RecordCutShortReadsAsZeroNotAsHalfARecord) {
  // Record 1 is complete and record 2 has only 40 of its 83 bytes.
  std::string bytes(83 + 40, '\x07');
  env.writeFile("Ship.dta", bytes);
  ObjectRecord r;
  EXPECT_FALSE(readObjectRecord(ObjectKind::Ship, 2, r).ok());
  EXPECT_EQ(r.RecordNo, 0);  // so a write-back of it goes nowhere
  EXPECT_NE(storeState().pendingIoError, 0);
}

TEST_F(ObjectStore, DeviceRecords) {
  DeviceRecord d{.RecordNo = 3, .Owner = 4, .Alliance = 0, .Strength = 77, .Mark = 1};
  ASSERT_TRUE(writeDeviceRecord(ObjectKind::Probe, d).ok());
  // Record 3 ends at byte 18, so a device record takes 6 bytes.
  EXPECT_EQ(env.readFile("Probe.dta").size(), 18u);
  DeviceRecord back;
  readDeviceRecord(ObjectKind::Probe, 3, back);
  EXPECT_EQ(back, d);
}

// One allocation with the files before and after it. The .ndx file holds the last number issued,
// the .del file the freed numbers. In the two fields for afterwards, nullptr means that the file
// must not exist.
struct NumberingCase {
  const char* name;
  const char* ndx;  // nullptr: no file
  const char* del;
  uint16_t expected;
  const char* ndxAfter;
  const char* delAfter;
};

class Numbering : public ObjectStore, public ::testing::WithParamInterface<NumberingCase> {};

// The last two checks hold in each case: no temporary file is left behind, and taking a number
// does not create the data file.
TEST_P(Numbering, AllocateTakesFreedFirstThenCounts) {
  const NumberingCase& c = GetParam();
  if (c.ndx) env.writeFile("Ship.ndx", c.ndx);
  if (c.del) env.writeFile("Ship.del", c.del);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), c.expected);
  if (c.ndxAfter) EXPECT_EQ(env.readFile("Ship.ndx"), c.ndxAfter);
  else EXPECT_FALSE(env.exists("Ship.ndx"));
  if (c.delAfter) EXPECT_EQ(env.readFile("Ship.del"), c.delAfter);
  else EXPECT_FALSE(env.exists("Ship.del"));
  EXPECT_FALSE(env.exists("Ship.tmp"));
  EXPECT_FALSE(env.exists("Ship.dta"));
}

// A taken line is blanked to its old length, so the lines after it keep their place, and only the
// first of two equal numbers goes. A zero or negative number is used up without being handed out,
// and the counter serves instead: negativeFreed gives 6 although 8 is in the list. Once no number
// is left, the list is emptied.
INSTANTIATE_TEST_SUITE_P(
    Cases, Numbering,
    ::testing::Values(
        NumberingCase{"nothing", nullptr, nullptr, 0, nullptr, nullptr},
        NumberingCase{"counter", "41\r\n", nullptr, 42, "42\r\n", nullptr},
        NumberingCase{"counterWithoutLineEnd", "41", nullptr, 42, "42\r\n", nullptr},
        NumberingCase{"emptyCounter", "", nullptr, 1, "1\r\n", nullptr},
        // The lines used up are blanked in place; readers drop them as lines that are no number.
        NumberingCase{"freedFirst", "41\r\n", "x\r\n\r\n7\r\n9\r\n7\r\n", 7, "41\r\n", " \r\n\r\n \r\n9\r\n7\r\n"},
        NumberingCase{"zeroLineUsedUp", "41\r\n", "0\r\n", 42, "42\r\n", ""},
        NumberingCase{"onlyJunk", "5\r\n", "junk\r\n 12x\r\n", 6, "6\r\n", ""},
        NumberingCase{"negativeFreed", "5\r\n", "-3\r\n8\r\n", 6, "6\r\n", "  \r\n8\r\n"},
        NumberingCase{"unixLineEnds", nullptr, "12\n13\n", 12, nullptr, "  \n13\n"},
        NumberingCase{"lastNumberEmptiesTheList", nullptr, "  \r\n5\r\njunk\r\n", 5, nullptr, ""},
        NumberingCase{"freedWithoutCounter", nullptr, "3\r\n", 3, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectStore, DamagedCounterCountsOnFromTheRecords) {
  env.writeFile("Planet.dta", std::string(5 * 83, '\0'));
  // None of these is a usable counter, and "12abc" must not pass as 12. The data file holds 5
  // records, so the next number is 6.
  for (const char* bad : {"hello\r\n", "-4\r\n", "12abc\r\n"}) {
    env.writeFile("Planet.ndx", bad);
    EXPECT_EQ(allocateRecordNo(ObjectKind::Planet), 6) << bad;
    EXPECT_EQ(env.readFile("Planet.ndx"), "6\r\n");
  }
  // A counter that is gone counts on the same way and is made again.
  env.removeFile("Planet.ndx");
  EXPECT_EQ(allocateRecordNo(ObjectKind::Planet), 6);
  EXPECT_EQ(env.readFile("Planet.ndx"), "6\r\n");
}

// Number 12 is freed twice but listed once; listed twice, it could later go to two ships at the
// same time. Freed numbers come back oldest first, then the counter goes on from 20 to 21.
TEST_F(ObjectStore, FreeListsANumberOnceAndHandsItOutAgain) {
  env.writeFile("Ship.ndx", "20\r\n");
  freeRecordNo(ObjectKind::Ship, 12);
  freeRecordNo(ObjectKind::Ship, 12);
  freeRecordNo(ObjectKind::Ship, 4);
  EXPECT_EQ(env.readFile("Ship.del"), "12\r\n4\r\n");
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Ship, 4));
  EXPECT_FALSE(isRecordNoFreed(ObjectKind::Ship, 5));
  EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), 12);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), 4);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), 21);
  EXPECT_FALSE(isRecordNoFreed(ObjectKind::Mine, 1));  // no .del at all
}

// Taking blanks lines in place; the blanked head is written away once it is half of a list of some
// size, so a list that is taken from and added to for ever stays small, and hands its numbers out in
// the order they were freed.
TEST_F(ObjectStore, ALongUsedFreeListStaysSmallAndInOrder) {
  // The counter is far from the freed numbers, so a number that came from it instead of the list
  // would fail the check at once.
  env.writeFile("Ship.ndx", "60000\r\n");
  int next = 1;
  for (; next <= 200; ++next) freeRecordNo(ObjectKind::Ship, 10000 + next);
  std::size_t largest = 0;
  for (int want = 1; want <= 1000; ++want) {
    // Each round takes one number and frees another, so the list stays at 200 live numbers after
    // each round, and the order shows that the oldest goes first.
    ASSERT_EQ(allocateRecordNo(ObjectKind::Ship), 10000 + want);
    EXPECT_FALSE(isRecordNoFreed(ObjectKind::Ship, 10000 + want));
    EXPECT_TRUE(isRecordNoFreed(ObjectKind::Ship, 10000 + want + 1));
    freeRecordNo(ObjectKind::Ship, 10000 + next++);
    largest = std::max(largest, env.readFile("Ship.del").size());
  }
  // A line is five digits and a line end, 7 bytes, so 200 live numbers take 1400. With the blanked
  // head cut off at half the list, the file stays under twice that.
  EXPECT_LT(largest, 2 * 200 * 7u);
  EXPECT_FALSE(env.exists("Ship.tmp"));
}

TEST_F(ObjectStore, FreeAfterALineWithoutEnd) {
  // The last line has no line end. It must be added before the new number, or 3 and 5 would run
  // together as 35.
  env.writeFile("Mine.del", "3");
  freeRecordNo(ObjectKind::Mine, 5);
  EXPECT_EQ(env.readFile("Mine.del"), "3\r\n5\r\n");
}

// The count stops at 0, an empty counter stays empty, and a missing one is not created.
TEST_F(ObjectStore, LowerIssuedCount) {
  env.writeFile("Port.ndx", "10\r\n");
  lowerIssuedCount(ObjectKind::Port);
  EXPECT_EQ(env.readFile("Port.ndx"), "9\r\n");
  env.writeFile("Port.ndx", "0\r\n");
  lowerIssuedCount(ObjectKind::Port);
  EXPECT_EQ(env.readFile("Port.ndx"), "0\r\n");
  env.writeFile("Port.ndx", "");
  lowerIssuedCount(ObjectKind::Port);
  EXPECT_EQ(env.readFile("Port.ndx"), "");
  lowerIssuedCount(ObjectKind::Starbase);
  EXPECT_FALSE(env.exists("Starbase.ndx"));
}

TEST_F(ObjectStore, LoadCurrentObjectBySizeOfKind) {
  writeObjectRecord(ObjectKind::Starbase, sample(2));
  writeDeviceRecord(ObjectKind::Mine, DeviceRecord{.RecordNo = 2, .Owner = 9});
  loadCurrentObject(2, ObjectKind::Starbase);
  loadCurrentObject(2, ObjectKind::Mine);
  // Object kinds load into storeState().object and device kinds into device. This last call has to
  // leave both as the calls before it set them.
  loadCurrentObject(2, ObjectKind::BlakHole);
  EXPECT_EQ(storeState().object, sample(2));
  EXPECT_EQ(storeState().device.Owner, 9);
}

// A disk that refuses writes past a size, as a full disk does.
class FullDiskEnv : public ForwardingEnv {
 public:
  explicit FullDiskEnv(Env* t) : ForwardingEnv(t) {}
  // Wraps an open file and owns it; only writeAt behaves differently, the rest is passed on.
  class LimitedFile : public File {
   public:
    LimitedFile(std::unique_ptr<File> f, uint64_t limit) : f_(std::move(f)), limit_(limit) {}
    Status readAt(uint64_t o, void* b, std::size_t n, std::size_t* g) override { return f_->readAt(o, b, n, g); }
    Status writeAt(uint64_t o, const void* b, std::size_t n) override {
      // The limit is a position in the file, not an amount to be used up. Writing over bytes below
      // it still works, however often it is done.
      if (o + n > limit_) {
        // Some bytes land before the disk fills up.
        if (o < limit_) f_->writeAt(o, b, limit_ - o);
        return Status::error(kDiskWriteError, "write", f_->name());
      }
      return f_->writeAt(o, b, n);
    }
    Status size(uint64_t* out) override { return f_->size(out); }
    Status truncate(uint64_t l) override { return f_->truncate(l); }
    Status sync() override { return f_->sync(); }
    const std::string& name() const override { return f_->name(); }

   private:
    std::unique_ptr<File> f_;
    uint64_t limit_;
  };
  Status openFile(std::string_view n, const OpenOptions& o, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> f;
    Status s = target()->openFile(n, o, &f);
    // The limit is copied when the file is opened, so a test that changes it has to do so before
    // the open.
    if (s) *out = std::make_unique<LimitedFile>(std::move(f), limit);
    return s;
  }
  // Refused as a whole or passed on as a whole: unlike writeAt, no part of the new content lands.
  Status replaceFile(std::string_view n, std::string_view c) override {
    if (c.size() > limit) return Status::error(kDiskWriteError, "write", n);
    return target()->replaceFile(n, c);
  }
  uint64_t limit = 100;
};

// Record 2 would take bytes 83 to 165, but the limit is 100, so 17 bytes land before the error.
// The store has to cut the file back to 83 bytes.
TEST_F(ObjectStore, FullDiskLeavesNoPartialRecord) {
  env.writeFile("Ship.dta", std::string(83, 'a'));
  FullDiskEnv full(&env);
  setEnv(&full);
  Status s = writeObjectRecord(ObjectKind::Ship, sample(2));
  setEnv(&env);
  EXPECT_EQ(s.code, kDiskWriteError);
  EXPECT_EQ(env.readFile("Ship.dta"), std::string(83, 'a'));
}

TEST_F(ObjectStore, FullDiskDuringAllocationStopsAndKeepsTheList) {
  // Blanking a taken line writes over bytes the list already has: a full disk does not stop it.
  env.writeFile("Ship.del", "7\r\n8\r\n");
  env.writeFile("Ship.ndx", "9\r\n");
  {
    FullDiskEnv full(&env);
    // Even with room for 2 bytes the taken line can be blanked, since "7" is a single byte at
    // position 0.
    full.limit = 2;
    setEnv(&full);
    EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), 7);
    setEnv(&env);
  }
  EXPECT_EQ(env.readFile("Ship.del"), " \r\n8\r\n");
  // A list whose blanked head is written away needs room for the rest: without it the allocation
  // stops, and the list is as it was.
  std::string list;
  // These blank lines are 800 of the list's 806 bytes, so the next allocation is one that writes
  // the head away.
  for (int i = 0; i < 200; ++i) list += "  \r\n";
  list += "7\r\n8\r\n";
  env.writeFile("Ship.del", list);
  EXPECT_EXIT(
      {
        FullDiskEnv full(&env);
        full.limit = 2;
        setEnv(&full);
        allocateRecordNo(ObjectKind::Ship);
      },
      ::testing::ExitedWithCode(kDiskWriteError), "Runtime error 101");
  // The child process worked on the same files, so this shows what its failed attempt left on
  // disk.
  EXPECT_EQ(env.readFile("Ship.del"), list);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), 7);
  EXPECT_EQ(env.readFile("Ship.del"), "8\r\n");
}

TEST_F(ObjectStore, ReadOnlyDataFileStillReads) {
  writeObjectRecord(ObjectKind::Planet, sample(1));
  ::chmod(env.path("Planet.dta").c_str(), 0444);
  ObjectRecord r;
  // Reading must not insist on opening the file for writing.
  EXPECT_TRUE(readObjectRecord(ObjectKind::Planet, 1, r).ok());
  EXPECT_EQ(r, sample(1));
  // Root is not held back by file permissions, so the refusal can be checked only for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(writeObjectRecord(ObjectKind::Planet, sample(1)).code, kAccessDenied);
  }
}

// A freed number that cannot be listed stops the program with the access error instead of being
// lost unnoticed.
TEST_F(ObjectStore, ReadOnlyFreeListStopsWithAccessDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  env.writeFile("Ship.del", "7\r\n");
  ::chmod(env.path("Ship.del").c_str(), 0444);
  EXPECT_EXIT(freeRecordNo(ObjectKind::Ship, 3), ::testing::ExitedWithCode(kAccessDenied), "Runtime error 5");
}

// Saving compares three versions of a record: base as it was read, mine as changed here, and what
// is on disk now.
TEST_F(ObjectStore, SaveMergesCountsAndRefusesWhatWentAway) {
  ObjectRecord base = sample(5);
  writeObjectRecord(ObjectKind::Port, base);
  // Another node trades meanwhile: 30 crew leave.
  updateObjectRecord(ObjectKind::Port, 5, [](ObjectRecord& r) {
    r.item(ItemKind::CrewMembers) -= 30;
    return true;
  });
  ObjectRecord mine = base;
  mine.item(ItemKind::CrewMembers) += 10;
  mine.item(ItemKind::TaxRate) = 12;
  ASSERT_TRUE(saveObjectRecord(ObjectKind::Port, base, mine));
  ObjectRecord disk;
  readObjectRecord(ObjectKind::Port, 5, disk);
  // Counts are merged by their change: the disk has 70 and this side added 10 to the 100 it had
  // read, so 80 is saved, not 110. The tax rate changed only on this side and is taken as it is.
  EXPECT_EQ(disk.item(ItemKind::CrewMembers), 80);
  EXPECT_EQ(disk.item(ItemKind::TaxRate), 12);
  // After a save, mine holds the merged record, so it can serve as the base of the next change.
  EXPECT_EQ(mine, disk);

  // Captured by another node: the stale copy is not written back.
  base = disk;
  updateObjectRecord(ObjectKind::Port, 5, [](ObjectRecord& r) {
    r.Owner = 8;
    return true;
  });
  mine = base;
  mine.Strength = 1;
  EXPECT_FALSE(saveObjectRecord(ObjectKind::Port, base, mine));
  // A refused save loads the record from disk into mine, so the caller sees the new owner.
  EXPECT_EQ(mine.Owner, 8);
  readObjectRecord(ObjectKind::Port, 5, disk);
  EXPECT_EQ(disk.Strength, 500);

  // Destroyed by another node (number freed): not written back either.
  base = disk;
  // Only the list of freed numbers tells that the object is gone; its record still stands in the
  // data file with the same owner. A save has to ask the list, because the number may soon belong
  // to another object.
  freeRecordNo(ObjectKind::Port, 5);
  mine = base;
  mine.Strength = 7;
  EXPECT_FALSE(saveObjectRecord(ObjectKind::Port, base, mine));
  readObjectRecord(ObjectKind::Port, 5, disk);
  EXPECT_EQ(disk.Strength, 500);
}

}  // namespace
}  // namespace vt
