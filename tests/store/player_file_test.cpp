// The player file: creation, the purge, look-ups, owner names, and saves that keep other nodes' changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/real6.h"
#include "platform/slot_lock.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_report.h"
#include "store/store_state.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::TestEnv;

// This stands outside the fixture because capture is a free function with no object to reach.
// SetUp empties it, so back() and find() see only the lines of the running test.
std::vector<std::string> g_lines;
void capture(std::string_view l) { g_lines.emplace_back(l); }

// Tests set up the disk through env, run the store functions on the global storeState(), then
// compare the two. A test that installs a wrapper with setEnv must put &env back before the
// wrapper goes out of scope, since each wrapper is a local of its test.
class Players : public ::testing::Test {
 protected:
  // The store state is global and outlives a test, so it is reset here before the sink is
  // attached. Tests call resetStoreState again when they want to act as a freshly started node.
  void SetUp() override {
    resetStoreState();
    g_lines.clear();
    setLocalMessageSink(capture);
  }
  void TearDown() override { setLocalMessageSink(nullptr); }

  // Starts from the defaults of resetPlayerRecord, so a test only has to set what it cares about.
  // The default date is recent enough to survive the purge, which matters because every
  // purgeAndSavePlayers call also looks for a stale player.
  PlayerRecord seated(int slot, const char* name, const char* date = "12/01/26") {
    PlayerRecord p;
    resetPlayerRecord(p);
    p.PlayerNo = slot;
    p.UserName = name;
    p.Alias = name;
    p.LastPlayed = date;
    return p;
  }
  // Replaces both files outright, with no lock and no merge, which is how the tests play a save by
  // another node. The count is passed separately so that it can disagree with the table on
  // purpose.
  void writeTable(const PlayerTable& t, int count) {
    std::string bytes(kPlayerFileSize, '\0');
    encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
    env.writeFile("Player.dta", bytes);
    env.writeFile("Player.cnt", std::to_string(count) + "\r\n");
  }
  // Decodes the file afresh on each call, so a check made on the result is about the disk and not
  // about storeState().players.
  PlayerTable diskTable() {
    PlayerTable t{};
    std::string bytes = env.readFile("Player.dta");
    decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
    return t;
  }
  TestEnv env;
};

TEST_F(Players, MissingFileIsCreatedFresh) {
  // False means that there was no table to read and a new one was made. The second load further
  // down finds that file and returns true.
  EXPECT_FALSE(loadPlayers());
  std::string bytes = env.readFile("Player.dta");
  // The table has 100 slots in 9300 bytes, so 93 bytes a slot. Slots are numbered from 1, which is
  // why the loops run from 1 to 100.
  ASSERT_EQ(bytes.size(), 9300u);
  EXPECT_EQ(env.readFile("Player.cnt"), "0\r\n");
  PlayerTable t = diskTable();
  for (int n = 1; n <= 100; ++n) {
    EXPECT_EQ(t[n].PlayerNo, 0);
    EXPECT_EQ(t[n].Credits, 10000.0);
    EXPECT_EQ(t[n].LastPlayed, "12/16/26");
  }
  EXPECT_TRUE(loadPlayers());
  EXPECT_EQ(storeState().playerCount, 0);
}

// A kill -9 at the moment the new table is written (the temporary file made, the rename not yet done)
// must not leave an empty Player.dta behind, which the door would refuse for ever: the name is locked,
// the file itself is never created empty.
TEST_F(Players, NewPlayerFileIsNeverThereEmpty) {
  // Notes, at the moment the table is about to be written, whether the name already exists on
  // disk. The real write then goes ahead, so the load ends as usual.
  struct Watching : ForwardingEnv {
    using ForwardingEnv::ForwardingEnv;
    Status replaceFile(std::string_view n, std::string_view c) override {
      if (n == "Player.dta") seenBefore.push_back(fileExists("Player.dta"));
      return target()->replaceFile(n, c);
    }
    std::vector<bool> seenBefore;
  } watching(&env);
  setEnv(&watching);
  EXPECT_FALSE(loadPlayers());
  setEnv(&env);
  // Comparing with a list of one element checks two things at once: the table was written exactly
  // once, and no file stood under its name before that.
  EXPECT_EQ(watching.seenBefore, std::vector<bool>{false});
  EXPECT_EQ(env.readFile("Player.dta").size(), 9300u);

  // A refused write leaves no file at all.
  env.removeFile("Player.dta");
  env.removeFile("Player.cnt");
  struct Full : ForwardingEnv {
    using ForwardingEnv::ForwardingEnv;
    Status replaceFile(std::string_view n, std::string_view) override {
      return Status::error(kDiskWriteError, "write", n);
    }
  } full(&env);
  setEnv(&full);
  // The first load has already filled the global state, so it is reset to make this a first load
  // again, this time on a disk that refuses every replacement.
  resetStoreState();
  loadPlayers();
  setEnv(&env);
  EXPECT_FALSE(env.fileExists("Player.dta"));
}

TEST_F(Players, Staleness) {
  // Only the months are compared, round the turn of the year: a gap of four or more is stale,
  // three is not. From 01 to 5 is 4, stale; from 02 to 5 is 3, kept; from 10 to 2 is 2 + 12 - 10 =
  // 4, stale; from 11 to 2 is 3, kept. The year plays no part, so 05/01/25 judged in month 5 has a
  // gap of 0 and is kept. An empty date is stale.
  struct Case {
    const char* date;
    int month;
    bool stale;
  } cases[] = {{"01/05/26", 5, true}, {"02/28/26", 5, false}, {"10/01/25", 2, true},
               {"11/30/25", 2, false}, {"05/01/25", 5, false}, {"", 5, true}};
  for (const Case& c : cases) EXPECT_EQ(isStale(c.date, c.month), c.stale) << c.date << " " << c.month;
}

// Slots 2 and 5 are both stale, but one call clears one slot, the lowest. Slot 5 has to wait for a
// later purge.
TEST_F(Players, PurgeRemovesOnlyTheFirstStalePlayer) {
  PlayerTable t{};
  t[2] = seated(2, "Old One", "06/01/26");
  t[3] = seated(3, "Current", "12/01/26");
  t[5] = seated(5, "Old Two", "01/01/26");
  t[5].Experience = 77;
  writeTable(t, 5);
  loadPlayers();
  purgeAndSavePlayers();
  PlayerTable d = diskTable();
  EXPECT_EQ(d[2].PlayerNo, 0);
  EXPECT_EQ(d[2].UserName, "");
  // A purged slot differs from a fresh one: it is left with -10 credits, where a newly made table
  // has 10000.
  EXPECT_EQ(d[2].Credits, -10.0);
  EXPECT_EQ(d[2].LastPlayed, "12/16/26");
  EXPECT_EQ(d[3].PlayerNo, 3);
  EXPECT_EQ(d[5].PlayerNo, 5);
  // The count is the highest seated slot, not the number of players. Slot 5 is still seated, so
  // clearing slot 2 leaves the count at 5.
  EXPECT_EQ(env.readFile("Player.cnt"), "5\r\n");
  EXPECT_NE(std::find(g_lines.begin(), g_lines.end(), "Removing Old One"), g_lines.end());
}

TEST_F(Players, FindByUserNameIsCaseExactAndLoadsTheShip) {
  PlayerTable t{};
  t[4] = seated(4, "Jane Doe");
  t[4].ShipNo = 2;
  writeTable(t, 4);
  // The ship record must be on disk before the look-up, because a successful find also reads the
  // player's ship, here number 2, into storeState().ship.
  ObjectRecord ship;
  ship.RecordNo = 2;
  ship.Name = "Rossinante";
  writeObjectRecord(ObjectKind::Ship, ship);
  loadPlayers();
  // The find is expected to fail on letter case alone, so the name has to be typed exactly as it
  // is stored.
  EXPECT_FALSE(findPlayerByUserName("jane doe"));
  EXPECT_TRUE(findPlayerByUserName("Jane Doe"));
  EXPECT_EQ(storeState().player.PlayerNo, 4);
  EXPECT_EQ(storeState().ship.Name, "Rossinante");
  // A count file left behind by a failed write never hides a seated player.
  env.writeFile("Player.cnt", "0\r\n");
  loadPlayers();
  EXPECT_TRUE(findPlayerByUserName("Jane Doe"));
  EXPECT_EQ(storeState().playerCount, 4);
}

TEST_F(Players, FreeSlots) {
  PlayerTable t{};
  for (int n = 1; n <= 100; ++n) t[n] = seated(n, ("P" + std::to_string(n)).c_str());
  // Only PlayerNo is cleared and the name P37 stays in the record, so it is PlayerNo that decides
  // whether a slot is free.
  t[37].PlayerNo = 0;
  writeTable(t, 100);
  loadPlayers();
  EXPECT_EQ(findFreeSlot(), 37);
  t[37] = seated(37, "Late");
  writeTable(t, 100);  // another node seated someone there meanwhile
  // There is no loadPlayers between the two calls, so the changed answer shows that findFreeSlot
  // reads the table on disk and not the copy in memory. Zero means that no slot is free.
  EXPECT_EQ(findFreeSlot(), 0);
}

TEST_F(Players, DamagedFilesGiveSafeDefaults) {
  PlayerTable t{};
  t[1] = seated(1, "First");
  t[2] = seated(2, "Second");
  writeTable(t, 2);
  // At 93 bytes a slot, 100 bytes hold the whole of slot 1 and the first 7 bytes of slot 2. The
  // load keeps slot 1 and treats the broken slot 2 as empty.
  std::string cut = env.readFile("Player.dta").substr(0, 100);
  env.writeFile("Player.dta", cut);
  env.writeFile("Player.cnt", "lots\r\n");
  // A damaged table still counts as loaded: the result is true and the trouble is told by a
  // message. The unreadable count is replaced by the highest seated slot that could be read, which
  // is 1.
  EXPECT_TRUE(loadPlayers());
  EXPECT_EQ(g_lines.back(), "I/O error...#5");
  EXPECT_EQ(storeState().players[1].UserName, "First");
  EXPECT_EQ(storeState().players[2].PlayerNo, 0);
  EXPECT_EQ(storeState().playerCount, 1);
  // A table cut short is not written over: what is left of it stays for the sysop to restore.
  EXPECT_FALSE(purgeAndWritePlayers().ok());
  EXPECT_EQ(env.readFile("Player.dta"), cut);
  // An empty file is the first load's making of it cut short (a kill at a new game's first login):
  // the next load makes it afresh instead of closing the game.
  env.writeFile("Player.dta", "");
  // False again, as for a table that was not there at all, because the empty file is replaced by a
  // new one of full size.
  EXPECT_FALSE(loadPlayers());
  EXPECT_EQ(env.readFile("Player.dta").size(), kPlayerFileSize);
  EXPECT_EQ(storeState().players[1].PlayerNo, 0);
}

TEST_F(Players, CountFileThatNeverFollowedTheTableHidesNoPlayer) {
  PlayerTable t{};
  t[1] = seated(1, "First");
  t[3] = seated(3, "Third");
  // An empty string here stands for no count file at all; the other two are counts that are too
  // low. Slot 2 is left empty so that the expected 3 can only be the highest seated slot and not
  // the number of players, which is 2.
  for (const char* count : {"", "0\r\n", "1\r\n"}) {
    writeTable(t, 0);
    if (*count) env.writeFile("Player.cnt", count);
    else env.removeFile("Player.cnt");
    resetStoreState();
    EXPECT_TRUE(loadPlayers());
    EXPECT_EQ(storeState().playerCount, 3) << "count file \"" << count << "\"";
    EXPECT_TRUE(findPlayerByUserName("Third")) << "count file \"" << count << "\"";
  }
}

TEST_F(Players, OversizedFileKeepsItsTail) {
  PlayerTable t{};
  t[1] = seated(1, "First");
  writeTable(t, 1);
  // The four extra bytes lie beyond the last slot. A save rewrites the 9300 bytes of the table and
  // carries the rest over unchanged, giving 9304.
  env.writeFile("Player.dta", env.readFile("Player.dta") + "TAIL");
  loadPlayers();
  purgeAndSavePlayers();
  std::string bytes = env.readFile("Player.dta");
  EXPECT_EQ(bytes.size(), 9304u);
  EXPECT_EQ(bytes.substr(9300), "TAIL");
}

TEST_F(Players, SaveKeepsAnotherNodesChanges) {
  PlayerTable t{};
  t[1] = seated(1, "Alice");
  t[2] = seated(2, "Bob");
  t[1].Credits = 1000;
  writeTable(t, 2);
  // This load fixes the values that the later merge measures this node's changes against: 1000
  // credits for player 1.
  loadPlayers();
  // Another node: Alice earns 500 and Bob renames himself, and it saves.
  t[1].Credits = 1500;
  t[2].Alias = "Robert";
  writeTable(t, 2);
  // This node: Alice spends 200 and gains experience.
  StoreState& st = storeState();
  st.players[1].Credits -= 200;
  st.players[1].Experience += 5;
  purgeAndSavePlayers();
  PlayerTable d = diskTable();
  // Credits are merged as a difference. This node went from 1000 to 800, so -200 is applied to the
  // 1500 found on disk, giving 1300. Writing 800 would lose the other node's 500, and keeping 1500
  // would lose the spending.
  EXPECT_EQ(d[1].Credits, 1300);
  EXPECT_EQ(d[1].Experience, 15);
  // This node never touched the alias, so the value on disk wins. The merged table also goes back
  // into memory, otherwise the next save would take the old alias for a change made here.
  EXPECT_EQ(d[2].Alias, "Robert");
  EXPECT_EQ(st.players[2].Alias, "Robert");
}

// A save writes and flushes its new file before it takes the lock. Another node that saves in between
// is found under the lock, and the merge runs again on its file: both changes stay, and no temporary
// file is left behind. The next save takes the lock first, and the one after a calm save goes ahead
// again.
TEST_F(Players, SaveBeatenWhileItPreparesMergesAgainUnderTheLock) {
  PlayerTable t{};
  t[1] = seated(1, "Alice");
  t[2] = seated(2, "Bob");
  writeTable(t, 2);
  loadPlayers();
  // Lets another save slip in between the preparing of the new file and the taking of the lock,
  // and records the order of those two steps.
  struct OtherNodeSavesMeanwhile : ForwardingEnv {
    using ForwardingEnv::ForwardingEnv;
    std::function<void()> meanwhile;
    int prepared = 0;
    std::string order;  // P: prepared, L: the table's lock taken
    Status prepareReplacement(std::string_view n, std::string_view c, std::unique_ptr<PreparedFile>* out) override {
      ++prepared;
      order += 'P';
      Status s = target()->prepareReplacement(n, c, out);
      // The other save runs after the file is prepared, so what was prepared is already out of
      // date. The exchange empties the hook before calling it, so it fires once and the later
      // saves run undisturbed.
      if (meanwhile) std::exchange(meanwhile, nullptr)();
      return s;
    }
    Status lockName(std::string_view n, LockMode m, std::unique_ptr<NameLock>* out) override {
      if (n == "Player.dta") order += 'L';
      return target()->lockName(n, m, out);
    }
  } racing(&env);
  // This writes through env directly and not through the wrapper, so it adds nothing to prepared
  // or order. Changing t as well keeps it equal to what the other node left on disk, and the
  // checks below build on it.
  racing.meanwhile = [&] {
    t[2].Experience += 7;  // Bob, on another node
    writeTable(t, 2);
  };
  StoreState& st = storeState();
  st.players[1].Credits += 250;
  setEnv(&racing);
  purgeAndSavePlayers();
  setEnv(&env);
  // The beaten save prepared a file once only; the second merge, made under the lock, does not go
  // through prepareReplacement again.
  EXPECT_EQ(racing.prepared, 1);
  PlayerTable d = diskTable();
  EXPECT_EQ(d[1].Credits, t[1].Credits + 250);
  EXPECT_EQ(d[2].Experience, t[2].Experience);
  EXPECT_EQ(st.players[2].Experience, t[2].Experience);
  // rfind with position 0 tests for a prefix, so this fails on any name that starts with .vt, the
  // mark of a temporary file.
  for (const std::string& name : env.listDir()) EXPECT_NE(name.rfind(".vt", 0), 0u) << name;

  setEnv(&racing);
  // The first round follows the beaten save and must lock before it prepares (LP). That round
  // meets no rival, so the second prepares first again (PL). The order of the two amounts
  // therefore matters.
  for (int credits : {10, 20}) {
    racing.order.clear();
    st.players[1].Credits += credits;
    purgeAndSavePlayers();
    EXPECT_EQ(racing.order, credits == 10 ? "LP" : "PL");
  }
  setEnv(&env);
  // All three changes by this node are on disk: 250 + 10 + 20 = 280.
  EXPECT_EQ(diskTable()[1].Credits, t[1].Credits + 280);
}

TEST_F(Players, StrangersOnTwoNodesGetTwoSlots) {
  loadPlayers();
  uint8_t slot = findFreeSlot();
  ASSERT_EQ(slot, 1);
  // Another node seated someone in slot 1 meanwhile.
  PlayerTable t = diskTable();
  t[1] = seated(1, "Other");
  writeTable(t, 1);
  StoreState& st = storeState();
  st.player.PlayerNo = slot;
  st.player.UserName = "Me";
  st.player.Alias = "Me";
  st.ship.Name = "Mine";
  env.writeFile("Ship.ndx", "0\r\n");
  // The ship is issued while the player still believes he has slot 1, so its owner is 1 at this
  // point. storeCurrentPlayer must correct that when it moves him.
  giveNewShip(false, st.player);
  // The slot chosen earlier is checked again against the disk. Slot 1 is now taken, so the player
  // goes to slot 2, and PlayerNo, the count and the owner in the ship record all follow.
  ASSERT_TRUE(storeCurrentPlayer());
  EXPECT_EQ(st.player.PlayerNo, 2);
  PlayerTable d = diskTable();
  EXPECT_EQ(d[1].UserName, "Other");
  EXPECT_EQ(d[2].UserName, "Me");
  EXPECT_EQ(env.readFile("Player.cnt"), "2\r\n");
  ObjectRecord ship;
  readObjectRecord(ObjectKind::Ship, st.player.ShipNo, ship);
  EXPECT_EQ(ship.Owner, 2);
  // The other node's seat is in this run's table too: no fresh, nameless slot inside the count.
  EXPECT_EQ(st.players[1].UserName, "Other");
  EXPECT_EQ(st.playerCount, 2);
}

TEST_F(Players, NewPlayerIsSeatedWithHisShipAndHoldsHisSlot) {
  env.writeFile("Ship.ndx", "0\r\n");
  env.writeFile("Ship.dta", "");
  loadPlayers();
  StoreState& st = storeState();
  // The slot found here is only a proposal. seatNewPlayer decides for itself from the table on
  // disk, and PlayerNo must be read again after it returns.
  st.player.PlayerNo = findFreeSlot();
  // Another node seats someone in the same slot meanwhile.
  PlayerTable t = diskTable();
  t[1] = seated(1, "Other");
  writeTable(t, 1);
  st.player.UserName = "Me";
  st.player.Alias = "Me";
  st.ship.Name = "Mine";
  Status failure;
  // One call does the whole job: it settles the slot, issues the ship, stores the player and keeps
  // the slot lock for the length of the visit.
  ASSERT_EQ(seatNewPlayer(&failure), SeatResult::Seated);
  EXPECT_EQ(st.player.PlayerNo, 2);
  PlayerTable d = diskTable();
  EXPECT_EQ(d[2].UserName, "Me");
  EXPECT_EQ(d[2].ShipNo, 1);
  ObjectRecord ship;
  readObjectRecord(ObjectKind::Ship, 1, ship);
  EXPECT_EQ(ship.Owner, 2);
  EXPECT_EQ(ship.Name, "Mine");
  EXPECT_EQ(st.players[1].UserName, "Other");
  // The lock has to be on the slot he was given, not on the one he proposed; a lock kept on slot 1
  // would make its real owner look as if he were playing.
  EXPECT_TRUE(isSlotLockHeld(kPlayerLockFile, 2));
  EXPECT_FALSE(isSlotLockHeld(kPlayerLockFile, 1));

  // The same name typed on a second node: one player, and the second node issues no ship.
  resetStoreState();
  loadPlayers();
  // Slot 3 is free, so only the name can stop this seating. It is found in slot 2 of the file, and
  // the refusal comes before a ship number is drawn: the counter stays at 1.
  st.player.PlayerNo = 3;
  st.player.UserName = "Me";
  EXPECT_EQ(seatNewPlayer(&failure), SeatResult::NameTaken);
  EXPECT_EQ(st.player.PlayerNo, 0);
  EXPECT_EQ(env.readFile("Ship.ndx"), "1\r\n");
  EXPECT_EQ(diskTable()[3].PlayerNo, 0);
}

TEST_F(Players, SecondNodeCannotClaimAPlayerWhoIsPlaying) {
  PlayerTable t{};
  t[4] = seated(4, "Jane");
  t[4].ShipNo = 2;
  writeTable(t, 4);
  // A second lock object stands in for the other node. It conflicts with a claim even though both
  // belong to this one process.
  SlotLock otherNode;
  ASSERT_TRUE(tryHoldSlotLock(kPlayerLockFile, 4, &otherNode).ok());
  loadPlayers();
  StoreState& st = storeState();
  EXPECT_EQ(findAndClaimPlayer("Jane"), ClaimResult::PlayingElsewhere);
  // A refused claim leaves no current player and no ship behind, so nothing can later be saved
  // over the visit that is still going on.
  EXPECT_EQ(st.player.PlayerNo, 0);
  EXPECT_EQ(st.ship.RecordNo, 0);
  // Her visit on the other node ends and saves where she left her ship.
  t[4].Sector = 33;
  writeTable(t, 4);
  otherNode.release();
  // The table is not loaded again by the test, yet the claim must see sector 33. It therefore
  // reads the player anew once it has the lock; the copy in memory is from before her visit ended.
  EXPECT_EQ(findAndClaimPlayer("Jane"), ClaimResult::Claimed);
  EXPECT_EQ(st.player.PlayerNo, 4);
  EXPECT_EQ(st.player.Sector, 33);
  // A successful claim goes on holding the slot, so the other lock object is now the one turned
  // away.
  EXPECT_FALSE(tryHoldSlotLock(kPlayerLockFile, 4, &otherNode).ok());
  EXPECT_EQ(findAndClaimPlayer("Nobody"), ClaimResult::NotFound);
}

// A disk that refuses writes to one file.
class RefusingFileEnv : public ForwardingEnv {
 public:
  RefusingFileEnv(Env* e, std::string name) : ForwardingEnv(e), name_(std::move(name)) {}
  // Opening succeeds even for the chosen file, so the refusal strikes at the write itself. The
  // real file is moved into the wrapper, which owns it from then on; other files are handed out as
  // they are.
  Status openFile(std::string_view n, const OpenOptions& o, std::unique_ptr<File>* out) override {
    if (Status s = target()->openFile(n, o, out); !s) return s;
    if (n == name_) *out = std::make_unique<Refusing>(std::move(*out));
    return {};
  }
  Status replaceFile(std::string_view n, std::string_view c) override {
    if (n == name_) return Status::error(kDiskWriteError, "write", n);
    return target()->replaceFile(n, c);
  }

 private:
  // Only writeAt fails. Reading, sizing, truncating and syncing still reach the real file. The
  // error carries the file's name, which the test below compares with failure.file.
  struct Refusing : File {
    explicit Refusing(std::unique_ptr<File> f) : f(std::move(f)) {}
    Status readAt(uint64_t o, void* b, std::size_t n, std::size_t* got) override { return f->readAt(o, b, n, got); }
    Status writeAt(uint64_t, const void*, std::size_t) override { return Status::error(kDiskWriteError, "write", name()); }
    Status size(uint64_t* out) override { return f->size(out); }
    Status truncate(uint64_t l) override { return f->truncate(l); }
    Status sync() override { return f->sync(); }
    const std::string& name() const override { return f->name(); }
    std::unique_ptr<File> f;
  };
  std::string name_;
};

TEST_F(Players, RefusedSeatLeavesNoHalfOfIt) {
  // The cases follow the order in which a seat is built: ship number, ship record, player table.
  // The later the refusal, the more has to be undone. Four ships exist at the start, so the number
  // at stake is 5, and once issued it must end up in Ship.del to be used again.
  struct Case {
    const char* refused;
    const char* freeList;  // Ship.del afterwards
    const char* counter;   // Ship.ndx afterwards
    std::size_t records;   // in Ship.dta afterwards
  } cases[] = {
      {"Ship.ndx", "", "4\r\n", 4},          // no number issued
      {"Ship.dta", "5\r\n", "5\r\n", 4},    // the number goes back
      {"Player.dta", "5\r\n", "5\r\n", 5},  // the ship record stays unused, its number free
  };
  for (const Case& c : cases) {
    env.writeFile("Ship.ndx", "4\r\n");
    env.writeFile("Ship.dta", std::string(4 * ObjectRecord::kSize, '\0'));
    env.writeFile("Ship.del", "");
    PlayerTable t{};
    t[1] = seated(1, "First");
    writeTable(t, 1);
    // The raw bytes are kept so that the table can be compared as a whole afterwards, not just
    // slot 2.
    std::string table = env.readFile("Player.dta");
    resetStoreState();
    loadPlayers();
    StoreState& st = storeState();
    st.player.PlayerNo = 2;
    st.player.UserName = "Me";
    RefusingFileEnv refusing(&env, c.refused);
    setEnv(&refusing);
    Status failure;
    SeatResult r = seatNewPlayer(&failure);
    setEnv(&env);
    EXPECT_EQ(r, SeatResult::WriteFailed) << c.refused;
    EXPECT_EQ(failure.file, c.refused);
    EXPECT_EQ(env.readFile("Player.dta"), table) << c.refused;
    EXPECT_EQ(env.readFile("Ship.del"), c.freeList) << c.refused;
    EXPECT_EQ(env.readFile("Ship.ndx"), c.counter) << c.refused;
    EXPECT_EQ(env.readFile("Ship.dta").size(), c.records * ObjectRecord::kSize) << c.refused;
    // The player in memory is undone too: no slot, no ship and no slot lock, so a new attempt
    // starts clean and the slot stays open to others.
    EXPECT_EQ(st.player.PlayerNo, 0);
    EXPECT_EQ(st.player.ShipNo, 0);
    EXPECT_FALSE(isSlotLockHeld(kPlayerLockFile, 2));
    EXPECT_NE(env.readFile("Vt4471.log").find(c.refused), std::string::npos) << c.refused;
  }
}

TEST_F(Players, PurgeJudgesTheFileAndSparesAPlayerWhoIsPlaying) {
  PlayerTable t{};
  t[1] = seated(1, "Playing", "01/02/26");  // stale on disk, but his node holds his slot
  t[2] = seated(2, "Back", "01/02/26");
  t[3] = seated(3, "Gone", "01/02/26");
  writeTable(t, 3);
  loadPlayers();
  // Player 2 came back on another node and left again after this node read the table.
  t[2].LastPlayed = "12/16/26";
  writeTable(t, 3);
  SlotLock playing;
  ASSERT_TRUE(tryHoldSlotLock(kPlayerLockFile, 1, &playing).ok());
  // In memory all three players still look stale. Slot 1 is passed over because its lock is held,
  // slot 2 because its date on disk is now recent, so the one removal of this call falls on slot
  // 3.
  purgeAndSavePlayers();
  PlayerTable d = diskTable();
  EXPECT_EQ(d[1].UserName, "Playing");
  EXPECT_EQ(d[2].UserName, "Back");
  EXPECT_EQ(d[3].PlayerNo, 0);
  EXPECT_EQ(d[3].Credits, -10.0);
}

TEST_F(Players, NewShipOutfits) {
  loadPlayers();
  StoreState& st = storeState();
  PlayerRecord p = seated(6, "Sam");
  p.Alliance = 3;
  giveNewShip(false, p);  // no Ship.ndx: number 1
  EXPECT_EQ(p.ShipNo, 1);
  ObjectRecord s;
  readObjectRecord(ObjectKind::Ship, 1, s);
  EXPECT_EQ(s.Owner, 6);
  EXPECT_EQ(s.Alliance, 3);
  EXPECT_EQ(s.Class, 1);
  EXPECT_EQ(s.Strength, 100);
  // The number of troopers varies from ship to ship, so only its limits are checked: 250 to 749.
  EXPECT_GE(s.item(ItemKind::StormTroopers), 250);
  EXPECT_LE(s.item(ItemKind::StormTroopers), 749);
  EXPECT_EQ(s.item(ItemKind::Shields), 250);
  EXPECT_EQ(s.item(ItemKind::WarpEngines), 990);
  // Ship.ndx holds the last number issued, so with 8 in it the next ship is number 9.
  env.writeFile("Ship.ndx", "8\r\n");
  giveNewShip(true, p);
  readObjectRecord(ObjectKind::Ship, 9, s);
  EXPECT_EQ(s.item(ItemKind::CrewMembers), 5);
  EXPECT_EQ(s.item(ItemKind::StormTroopers), 0);
  EXPECT_EQ(s.item(ItemKind::FuelUnits), 50);
  EXPECT_EQ(s.item(ItemKind::LifeSupports), 10);
  EXPECT_EQ(s.item(ItemKind::Photons), 0);
  EXPECT_EQ(s.item(ItemKind::HyperDrives), 1);
  // The ship in memory must equal the record just written, or a later save of it would change the
  // outfit.
  EXPECT_EQ(st.ship, s);
}

TEST_F(Players, ShipOnAndOffTheMap) {
  env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
  StoreState& st = storeState();
  st.player = seated(3, "Kim");
  st.player.ShipNo = 12;
  st.player.Galaxy = 4;
  st.player.Sector = 9;
  st.player.Cloaked = 1;
  readGalaxy(st.player.Galaxy, st.galaxy);
  // Cell 20 is filled on disk before the ship is placed there, so putShipOnMap has to move on to
  // the next cell, 21.
  st.galaxy.at(9, 20) = MapCell{1, ObjectKind::Planet, 0, 0};
  writeGalaxy(st.galaxy);
  st.Position = 20;
  putShipOnMap();
  EXPECT_EQ(st.Position, 21);
  GalaxyMap disk;
  readGalaxy(st.player.Galaxy, disk);
  // The cell carries the ship's number 12, its kind, the player's Cloaked value 1 and his slot 3.
  EXPECT_EQ(disk.at(9, 21), (MapCell{12, ObjectKind::Ship, 1, 3}));
  // The place went to the player file with the map.
  EXPECT_EQ(diskTable()[3].Galaxy, 4);
  EXPECT_EQ(diskTable()[3].Sector, 9);

  // A copy left elsewhere by a crash goes too when the captain boards.
  GalaxyMap other;
  readGalaxy(7, other);
  other.at(2, 5) = MapCell{12, ObjectKind::Ship, 0, 3};
  writeGalaxy(other);
  // The result is the ship's cell in the player's own sector, 21, and not the 5 of the stray copy
  // in galaxy 7. The call clears both copies on disk and the one in memory, and it ends the
  // cloaking.
  EXPECT_EQ(takeShipOffMap(), 21);
  EXPECT_EQ(st.player.Cloaked, 0);
  readGalaxy(st.player.Galaxy, disk);
  EXPECT_EQ(disk.at(9, 21), MapCell{});
  readGalaxy(7, other);
  EXPECT_EQ(other.at(2, 5), MapCell{});
  EXPECT_EQ(st.galaxy.at(9, 21), MapCell{});
  // The ship is on no map any more, but the call still returns a position, checked here only to be
  // below 30.
  EXPECT_LT(takeShipOffMap(), 30);
}

TEST_F(Players, ShipLeavingIntoAFullSectorGoesOnToTheNext) {
  env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
  StoreState& st = storeState();
  st.player = seated(3, "Kim");
  st.player.ShipNo = 12;
  st.player.Galaxy = 2;
  st.player.Sector = 50;
  readGalaxy(2, st.galaxy);
  // Every cell of sector 50 is filled, so there is nowhere in it to move along to. The mines must
  // all survive, as the loop below checks.
  for (int c = 1; c <= kCellsPerSector; ++c) st.galaxy.at(50, c) = MapCell{static_cast<uint16_t>(c), ObjectKind::Mine, 0, 0};
  writeGalaxy(st.galaxy);
  st.Position = 7;
  putShipOnMap();
  GalaxyMap disk;
  readGalaxy(2, disk);
  for (int c = 1; c <= kCellsPerSector; ++c) EXPECT_EQ(disk.at(50, c).Kind, ObjectKind::Mine) << c;
  // After sector 50 comes sector 1, and the ship keeps its position 7 there. The player's own
  // Sector must change with it, or his record would point to a sector without his ship.
  EXPECT_EQ(disk.at(1, 7), (MapCell{12, ObjectKind::Ship, 0, 3}));
  EXPECT_EQ(diskTable()[3].Sector, 1);
}

TEST_F(Players, RefusedSaveIsReportedAndLeavesTheFile) {
  PlayerTable t{};
  t[1] = seated(1, "First");
  writeTable(t, 1);
  loadPlayers();
  storeState().players[1].Experience = 99;
  // A full disk (or a read-only file): every rewrite is refused.
  class Refusing : public ForwardingEnv {
   public:
    using ForwardingEnv::ForwardingEnv;
    Status replaceFile(std::string_view n, std::string_view) override {
      return Status::error(kDiskWriteError, "write", n);
    }
  } refusing(&env);
  std::string before = env.readFile("Player.dta");
  setEnv(&refusing);
  purgeAndSavePlayers();
  setEnv(&env);
  // A refused save does not stop the program; it shows a message with its own number, #6, where
  // the cut-short table above gave #5. Both files stay as they were.
  EXPECT_EQ(g_lines.back(), "I/O error..#6");
  EXPECT_EQ(env.readFile("Player.dta"), before);
  EXPECT_EQ(env.readFile("Player.cnt"), "1\r\n");
}

TEST_F(Players, OwnerNamesAndAttitudes) {
  StoreState& st = storeState();
  // Slots 7 and 8 differ here only in Alias and Alignment. The trailing blanks are added to check
  // that names are trimmed.
  st.players[7].Alias = "Kirk   ";
  st.players[7].Alignment = 4;
  EXPECT_EQ(ownerName(0), "Un-Known");
  EXPECT_EQ(ownerName(7), "Kirk");
  EXPECT_EQ(ownerName(8), "Dead Player");
  // A player's primary objective is stored as minus his slot and ten more: -17 gives 17 - 10 =
  // slot 7.
  EXPECT_EQ(ownerName(-17), "\x1b[31m Primary Objective Owned by Kirk");
  EXPECT_EQ(ownerName(249), "\x1b[31m Primary Objective");
  EXPECT_EQ(ownerName(-6), "The Cardassians");
  EXPECT_EQ(ownerName(255), "The Vulcans");
  EXPECT_EQ(ownerName(120), "Un-Claimed");
  st.player.Alignment = 27;
  EXPECT_EQ(ownerAttitude(254), 22);
  st.player.Alignment = -3;
  EXPECT_EQ(ownerAttitude(254), -18);
  // The product is taken before the remainder, and in C++ the remainder keeps the sign of the left
  // side: -8 % 50 is -8, not 42.
  EXPECT_EQ(ownerAttitude(7), 4 * -2 % 50);
  EXPECT_EQ(ownerAttitude(200), 0);
}

TEST_F(Players, ControlAndCredits) {
  StoreState& st = storeState();
  st.player.PlayerNo = 7;
  st.player.Alliance = 2;
  // No object kind has been set yet, so there is nothing to control.
  EXPECT_FALSE(controlsCurrentObject());
  st.objectKind = ObjectKind::Planet;
  // -17 is the primary objective of slot 7, so it counts as this player's own although it is not
  // equal to his PlayerNo.
  st.object.Owner = -17;
  EXPECT_TRUE(controlsCurrentObject());
  // Owner 9 is somebody else, so what gives control here is the shared alliance 2.
  st.object.Owner = 9;
  st.object.Alliance = 2;
  EXPECT_TRUE(controlsCurrentObject());
  // For a mine the owner is taken from st.device. st.object still holds the values that gave
  // control a moment ago, so a true result would mean that the wrong record was read.
  st.objectKind = ObjectKind::Mine;
  st.device.Owner = 9;
  EXPECT_FALSE(controlsCurrentObject());
  PlayerRecord p;
  // A credit that would reach 2000000000 is dropped whole, not cut to fit: adding 10 changes
  // nothing, while adding 9 gives 1999999999 and is accepted.
  p.Credits = 1999999990.0;
  addCredits(10, p);
  EXPECT_EQ(p.Credits, 1999999990.0);
  addCredits(9, p);
  EXPECT_EQ(p.Credits, 1999999999.0);
}

}  // namespace
}  // namespace vt
