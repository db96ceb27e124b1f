// Player.dta and Player.cnt. The table is read whole when a caller starts and written whole when he
// leaves; the write re-reads the file under its exclusive lock and merges slot by slot and field by
// field with what other nodes saved meanwhile (store_merge.cpp), then replaces the file by rename.
// File errors here never stop the game: they are reported on the local screen and play goes on.
#include "store/player_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "door/text_format.h"
#include "platform/env.h"
#include "platform/game_log.h"
#include "platform/slot_lock.h"
#include "store/object_store.h"
#include "store/player_queue.h"
#include "store/store_merge.h"
#include "store/store_report.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr const char* kPlayerFile = "Player.dta";
constexpr const char* kCountFile = "Player.cnt";
// Both files only ever change by rename (Env::replaceFile): an open finds one whole version of either,
// so a read takes no lock and never waits for a node that is saving.
constexpr OpenOptions kReadWhole{.lock = LockMode::None};

void note(const Status& s) {
  if (!s.ok() && storeState().pendingIoError == 0) storeState().pendingIoError = s.code;
}

// Reports a pending file error with the operation's numbered message and clears it.
void reportPending(std::string_view message) {
  if (storeState().pendingIoError == 0) return;
  reportIoError(message);
  storeState().pendingIoError = 0;
}

int highestSlotInUse(const PlayerTable& t) {
  for (int n = kPlayerSlots; n >= 1; --n)
    if (t[n].PlayerNo > 0) return n;
  return 0;
}

// What the file holds now. Bytes beyond the table (an oversized file) are kept in *tail.
Status readTable(File& f, PlayerTable& t, std::string* tail) {
  uint64_t size = 0;
  if (Status s = f.size(&size); !s) return s;
  std::vector<uint8_t> buf(std::max<uint64_t>(size, kPlayerFileSize));
  std::size_t got = 0;
  if (Status s = f.readAt(0, buf.data(), size, &got); !s) return s;
  t = PlayerTable{};
  decodePlayerTable(buf.data(), std::min<std::size_t>(got, kPlayerFileSize), t);
  if (tail) tail->assign(buf.begin() + std::min<std::size_t>(got, kPlayerFileSize), buf.begin() + got);
  if (got < kPlayerFileSize) return Status::error(kDiskReadError, "read", f.name());
  return {};
}

// The count of Player.cnt, never below the highest slot in use: the count is written after the table,
// so a full disk or a kill between the two leaves a table whose count file is missing, damaged or behind.
// *raw (when given) receives what the file holds, or nothing when it is missing.
uint8_t readCount(const PlayerTable& t, std::optional<std::string>* raw = nullptr) {
  std::string text;
  std::unique_ptr<File> f;
  if (raw) raw->reset();
  Status s = env().openFile(kCountFile, kReadWhole, &f);
  if (s.code == kFileNotFound) return static_cast<uint8_t>(highestSlotInUse(t));
  if (s.ok()) {
    uint64_t size = 0;
    s = f->size(&size);
    text.resize(std::min<uint64_t>(size, 64));
    std::size_t got = 0;
    if (s.ok()) s = f->readAt(0, text.data(), text.size(), &got);
    text.resize(got);
    if (s.ok() && raw) *raw = text;
  }
  if (!s.ok()) {
    note(s);
    return static_cast<uint8_t>(highestSlotInUse(t));
  }
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc() || value < 0) {
    if (i == text.size()) return 0;
    note(Status::error(kInvalidNumericFormat, "read", kCountFile));
    return static_cast<uint8_t>(highestSlotInUse(t));
  }
  // The count is the highest slot handed out: a count file left behind by a failed write never hides
  // a seated player.
  return static_cast<uint8_t>(std::max(std::min(value, kPlayerSlots), highestSlotInUse(t)));
}

// Whether Player.dta holds a table. The file is only ever written whole, by temporary file and rename;
// an empty one was left by an older version of the game, whose first save made it empty under its lock
// and could be killed before the rename: its making was cut short, the same as no file.
bool playerFileMade() {
  std::unique_ptr<File> f;
  uint64_t size = 0;
  Status s = env().openFile(kPlayerFile, {.lock = LockMode::None}, &f);
  if (s.code == kFileNotFound) return false;
  if (!s.ok() || !f->size(&size).ok()) return true;
  return size > 0;
}

// What Player.cnt holds for a count.
std::string countLine(uint8_t count) { return std::to_string(count) + "\r\n"; }

std::string encodeTable(const PlayerTable& t) {
  std::string out(kPlayerFileSize, '\0');
  encodePlayerTable(t, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// Runs `change` on the table as the file now holds it, under the exclusive lock of its name, and writes
// the result unless `change` returns false: the table first, then the count when it changed, each by
// temporary file and rename (a count left behind is harmless, readCount never goes below the highest
// seated slot). The lock is on the name, not on the file (platform/name_locks.h), so a missing file is
// never opened with create: a new player file appears whole by rename or not at all, and a kill -9 at
// any point leaves the old file, no file, or the new one, never an empty one. A file shorter than the
// table is damaged: nothing is written over it, so what is left of it can be saved. *written is the
// table as written.
Status rewritePlayerFile(const std::function<bool(PlayerTable& disk, uint8_t& count)>& change,
                         PlayerTable* written, bool* tableWritten) {
  *tableWritten = false;
  std::unique_ptr<NameLock> held;
  if (!lastWriterWins()) {
    if (Status s = env().lockName(kPlayerFile, LockMode::Exclusive, &held); !s) return s;
    if (Status s = settleWaitingSaves(); !s) return s;
  }
  std::unique_ptr<File> f;
  Status opened = env().openFile(kPlayerFile, {.lock = LockMode::None}, &f);
  if (!opened && opened.code != kFileNotFound) return opened;
  PlayerTable disk{};
  std::string tail;
  uint64_t size = 0;
  if (opened && f->size(&size).ok() && size == 0) f.reset();  // never finished: see playerFileMade()
  if (f) {
    if (Status s = readTable(*f, disk, &tail); !s) return s;
    f.reset();
  }
  std::optional<std::string> countText;
  uint8_t count = readCount(disk, &countText);
  if (!change(disk, count)) return {};
  if (Status s = env().replaceFile(kPlayerFile, encodeTable(disk) + tail); !s) return s;
  *tableWritten = true;
  if (written) *written = disk;
  // The count file is touched only when what it holds changes: most saves leave the count alone.
  if (countText && *countText == countLine(count)) return {};
  return env().replaceFile(kCountFile, countLine(count));
}

Status rewritePlayerFile(const std::function<bool(PlayerTable& disk, uint8_t& count)>& change,
                         PlayerTable* written = nullptr) {
  bool tableWritten = false;
  return rewritePlayerFile(change, written, &tableWritten);
}

// The file's bytes as they are now (read without a lock, see kReadWhole). False when there is no file,
// it cannot be read, or it is shorter than the table.
bool readPlayerBytes(std::string* bytes) {
  std::unique_ptr<File> f;
  uint64_t size = 0;
  if (!env().openFile(kPlayerFile, kReadWhole, &f).ok() || !f->size(&size).ok()) return false;
  bytes->assign(size, '\0');
  std::size_t got = 0;
  if (!f->readAt(0, bytes->data(), size, &got).ok()) return false;
  bytes->resize(got);
  return got >= kPlayerFileSize;
}

// The table at the start of bytes that readPlayerBytes returned.
PlayerTable tableOf(const std::string& bytes) {
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), kPlayerFileSize, t);
  return t;
}

enum class Ahead { Write, Nothing, NeedsLock };
enum class AheadResult { Written, NothingToWrite, TakeTheLock };

// A save prepared ahead. Most saves of a table (a caller leaving, a caller's own slot written at once)
// change only what the merge decides, with no side effect, so the new file can be written and flushed
// before the lock is taken: the merge runs on the file as read, the result goes to a prepared
// replacement (Env::prepareReplacement), and under the exclusive lock the file is read again and the
// replacement renamed over it when the file is still byte for byte the one merged with. Under the lock
// there is then only a read and a rename; the flush that every other node waited for is gone from it.
// When another node saved in between, the merge runs again on the newer file with the lock kept, and
// the replacement is written and flushed again under it, as every save was before. A crash leaves the
// old file or the whole new one either way.
//
// When many nodes save at once, the file has nearly always changed by the time the lock comes, and the
// flush made ahead is wasted work beside the one under the lock. So a node whose last save found the
// file changed while it waited saves through the queue from then on (saveThroughQueue), once it has a
// place there: its first such save takes the lock first and readies the place under it. It goes ahead
// again once a save finds nobody else waiting, or, without a place, once the file it read before asking
// for the lock is still the same when the lock comes (StoreState::playerSaveRaced).
//
// `merge` must have no side effect: it may run twice. The locked way is left to the caller
// (TakeTheLock) when there is no whole file to start from, when the count file must change too (a seat),
// or when `merge` asks for it (a purge empties a slot under its slot lock).
AheadResult rewritePlayerFileAhead(const std::function<Ahead(PlayerTable& disk, uint8_t& count)>& merge,
                                   PlayerTable* written, uint8_t* writtenCount, Status* status) {
  *status = {};
  if (lastWriterWins()) return AheadResult::TakeTheLock;
  std::string before;
  if (!readPlayerBytes(&before)) return AheadResult::TakeTheLock;
  std::unique_ptr<PreparedFile> prepared;
  std::unique_ptr<NameLock> held;
  auto lockAndRead = [&](std::string* now) {
    if (*status = env().lockName(kPlayerFile, LockMode::Exclusive, &held); !*status) return false;
    if (*status = settleWaitingSaves(); !*status) return false;
    return readPlayerBytes(now);
  };
  bool& raced = storeState().playerSaveRaced;
  if (raced) {
    std::string now;
    if (!lockAndRead(&now)) return AheadResult::TakeTheLock;
    // The next save that finds the file changed waits in the queue instead (saveThroughQueue).
    if (held && env().fileId(kPlayerFile) != 0) readySaveQueuePlace();
    raced = now != before;
    before = std::move(now);
  }
  for (;;) {
    const bool lockedAlready = held != nullptr;  // then `before` is the file as it stays until the rename
    PlayerTable table = tableOf(before);
    std::optional<std::string> countText;
    uint8_t count = readCount(table, &countText);
    Ahead wanted = merge(table, count);
    if (wanted == Ahead::Nothing) return AheadResult::NothingToWrite;
    if (wanted == Ahead::NeedsLock || !countText || *countText != countLine(count))
      return AheadResult::TakeTheLock;
    std::string bytes = encodeTable(table) + before.substr(kPlayerFileSize);
    *status = prepared ? prepared->rewrite(bytes) : env().prepareReplacement(kPlayerFile, bytes, &prepared);
    if (!*status) return AheadResult::TakeTheLock;
    std::string now;
    if (!lockedAlready && !lockAndRead(&now)) return AheadResult::TakeTheLock;
    if (lockedAlready || now == before) {
      if (*status = prepared->commit(); !*status) return AheadResult::TakeTheLock;
      *written = table;
      *writtenCount = count;
      return AheadResult::Written;
    }
    // Another node saved while this one prepared: the merge runs again on its file, and this time the
    // lock is already held, so the file cannot change again before the rename.
    raced = true;
    before = std::move(now);
  }
}

// Takes a written table in as this run's table and its base.
void adoptWritten(const PlayerTable& written, uint8_t count) {
  StoreState& st = storeState();
  st.players = written;
  st.playersBase = written;
  st.playerCount = count;
}

// Whether the purge may empty slot n, seated with p, under this rule.
bool mayGo(const PlayerRecord& p, int n, const StaleRule& rule) {
  return p.PlayerNo > 0 && isStale(p.LastPlayed.str(), rule.month) && n != rule.exemptSlot;
}

// Whether a save that looks for stale players would remove one from this table.
bool purgeWanted(const PlayerTable& t, uint8_t count, const StaleRule& rule) {
  for (int n = 1; n <= std::min<int>(count, kPlayerSlots); ++n)
    if (mayGo(t[n], n, rule)) return true;
  return false;
}

// A save that waits in the queue (player_queue.h) while another node holds the lock. Whoever holds the
// lock when it comes writes every save waiting then, with one flush, so under many nodes each flush
// serves many saves. The nodes whose saves were written learn so under a shared lock, all at once;
// the one that finds its save still waiting takes the lock alone and writes it, and the others' with
// it. A save that needs the locked way (a purge, a new count) is never written for its node: it stays
// waiting until its node takes it the locked way.
AheadResult saveThroughQueue(const StaleRule* stale, PlayerTable* written, uint8_t* writtenCount, Status* status) {
  StoreState& st = storeState();
  *status = {};
  if (!postSave(st.playersBase, st.players, st.playerCount, stale).ok()) {
    dropSaveQueuePlace();
    return AheadResult::TakeTheLock;
  }
  // Should the lock fail, whether the save was written cannot be learned: the node leaves the queue
  // (no lock holder takes the save from then on), and what it saved counts as saved, so that it is
  // never added twice; it may be lost, and the caller hears of the failure.
  auto fateUnknown = [&](const Status& s) {
    dropSaveQueuePlace();
    st.playersBase = st.players;
    *status = s.ok() ? Status::error(kDiskWriteError, "lock", kPlayerFile) : s;
    return AheadResult::TakeTheLock;
  };
  // The file as it stands, with this node's save in it.
  auto takeWritten = [&] {
    std::string now;
    if (!readPlayerBytes(&now)) return fateUnknown(Status::error(kDiskReadError, "read", kPlayerFile));
    clearPostedSave();
    const PlayerTable table = tableOf(now);
    *writtenCount = readCount(table);
    *written = table;
    st.playerSaveRaced = true;
    return AheadResult::Written;
  };
  std::unique_ptr<NameLock> held;
  Status locked = env().lockName(kPlayerFile, LockMode::Shared, &held);
  if (!locked || !held) return fateUnknown(locked);
  if (postedSaveWritten()) return takeWritten();
  held.reset();
  locked = env().lockName(kPlayerFile, LockMode::Exclusive, &held);
  if (!locked || !held) return fateUnknown(locked);
  if (postedSaveWritten()) return takeWritten();
  // Not written (unless Player.Que could not be read: then settling fails too), and nobody else can
  // write it while this node holds the lock: it is withdrawn on every way out but the write.
  if (Status settled = settleWaitingSaves(); !settled) return fateUnknown(settled);
  std::string now;
  if (!readPlayerBytes(&now)) {
    clearPostedSave();
    return AheadResult::TakeTheLock;
  }
  PlayerTable table = tableOf(now);
  std::optional<std::string> countText;
  uint8_t count = readCount(table, &countText);
  PlayerTable merged;
  mergePlayerTable(st.playersBase, st.players, table, merged);
  const uint8_t myCount = std::max(count, st.playerCount);
  if ((stale && purgeWanted(merged, myCount, *stale)) || !countText || *countText != countLine(myCount)) {
    clearPostedSave();
    return AheadResult::TakeTheLock;
  }
  table = merged;
  std::unique_ptr<PreparedFile> prepared;
  std::vector<WaitingSave> taken;
  for (WaitingSave& w : waitingSaves()) {
    mergePlayerTable(w.base, w.mine, table, merged);
    if (w.count > count || (w.purges && purgeWanted(merged, count, w.stale))) continue;
    table = merged;
    taken.push_back(std::move(w));
  }
  if (*status = env().prepareReplacement(kPlayerFile, encodeTable(table) + now.substr(kPlayerFileSize), &prepared);
      !*status) {
    clearPostedSave();
    return AheadResult::TakeTheLock;
  }
  if (!taken.empty() && (prepared->fileId() == 0 || !markTaken(taken, prepared->fileId()).ok())) {
    // What cannot be marked is not written: its node writes it when its turn comes.
    markPostedAgain(taken);
    clearPostedSave();
    return AheadResult::TakeTheLock;
  }
  if (*status = prepared->commit(); !*status) {
    markPostedAgain(taken);
    clearPostedSave();
    return AheadResult::TakeTheLock;
  }
  markWritten(taken);
  clearPostedSave();
  // Saves go ahead again once this node finds nobody else waiting.
  st.playerSaveRaced = !taken.empty();
  *written = table;
  *writtenCount = count;
  return AheadResult::Written;
}

// The run's table merged with the file, saved ahead (rewritePlayerFileAhead), or through the queue
// when the last save found the file changed. With `stale`, a merged table in which a player would be
// removed goes the locked way. A written table becomes the run's table and its base.
AheadResult saveMergedAhead(const StaleRule* stale, Status* status) {
  StoreState& st = storeState();
  PlayerTable written;
  uint8_t writtenCount = 0;
  AheadResult ahead = AheadResult::TakeTheLock;
  if (st.playerSaveRaced && haveSaveQueuePlace() && !lastWriterWins())
    ahead = saveThroughQueue(stale, &written, &writtenCount, status);
  else
    ahead = rewritePlayerFileAhead(
        [&](PlayerTable& disk, uint8_t& count) {
          PlayerTable merged;
          mergePlayerTable(st.playersBase, st.players, disk, merged);
          count = std::max(count, st.playerCount);
          if (stale && purgeWanted(merged, count, *stale)) return Ahead::NeedsLock;
          disk = merged;
          return Ahead::Write;
        },
        &written, &writtenCount, status);
  if (ahead == AheadResult::Written) adoptWritten(written, writtenCount);
  return ahead;
}

// Saves the run's table merged with the file; afterwards the table and its base are the merged table.
Status saveTable() {
  StoreState& st = storeState();
  Status status;
  if (saveMergedAhead(nullptr, &status) != AheadResult::TakeTheLock || !status) return status;
  return rewritePlayerFile([&](PlayerTable& disk, uint8_t& count) {
    PlayerTable merged;
    if (lastWriterWins()) merged = st.players;
    else mergePlayerTable(st.playersBase, st.players, disk, merged);
    disk = merged;
    count = lastWriterWins() ? st.playerCount : std::max(count, st.playerCount);
    adoptWritten(merged, count);
    return true;
  });
}

// Takes the table as written by a seat into the run's table: every other node's change comes in too,
// so no slot that another node seated meanwhile stays fresh (and nameless) in this run's listings.
void takeInWritten(const PlayerTable& written, uint8_t count) {
  StoreState& st = storeState();
  PlayerTable merged;
  mergePlayerTable(st.playersBase, st.players, written, merged);
  st.players = merged;
  st.playersBase = written;
  st.playerCount = std::max(count, st.playerCount);
}

int seatedSlotOf(const PlayerTable& t, const PString<25>& userName) {
  for (int n = 1; n <= kPlayerSlots; ++n)
    if (t[n].PlayerNo > 0 && t[n].UserName == userName) return n;
  return 0;
}

// The slot lock of a free slot for a newcomer; false when another node holds it (a newcomer there is
// being seated, or a purge is emptying it). A lock file that cannot be made does not keep anyone out.
bool lockFreeSlot(int slot, SlotLock* lock) {
  Status s = tryHoldSlotLock(kPlayerLockFile, slot, lock);
  return s.ok() || !(s.code == kAccessDenied && s.op == "lock");
}

// Takes in what other nodes saved since this run read the table, without writing.
void refreshTable() {
  StoreState& st = storeState();
  if (!st.playersLoaded || lastWriterWins()) return;
  std::unique_ptr<File> f;
  if (!env().openFile(kPlayerFile, kReadWhole, &f).ok()) return;
  PlayerTable disk{};
  readTable(*f, disk, nullptr);
  uint8_t count = readCount(disk);
  PlayerTable merged;
  mergePlayerTable(st.playersBase, st.players, disk, merged);
  st.players = merged;
  st.playersBase = disk;
  st.playerCount = std::max(count, st.playerCount);
}

}  // namespace

void resetPlayerRecord(PlayerRecord& r) {
  r = PlayerRecord{};
  r.Galaxy = static_cast<int32_t>(env().random(50)) + 1;
  r.Sector = static_cast<int8_t>(env().random(45) + 1);
  r.Credits = 10000.0;
  r.Experience = 10;
  r.Alignment = 10;
  r.Heading = '6';
  r.LastPlayed = dateText();
  storeState().Position = static_cast<uint16_t>(env().random(30));
}

bool loadPlayers() {
  StoreState& st = storeState();
  reportPending("I/O error...#4.5");
  bool existed = playerFileMade();
  if (existed) {
    std::unique_ptr<File> f;
    Status s = env().openFile(kPlayerFile, kReadWhole, &f);
    PlayerTable t{};
    if (s.ok()) s = readTable(*f, t, nullptr);
    note(s);
    st.players = t;
    st.playerCount = readCount(t);
  } else {
    resetPlayerRecord(st.player);
    PlayerTable fresh;
    fresh.fill(st.player);
    fresh[0] = PlayerRecord{};
    // Another node may create the file at the same moment: the first one's table stands.
    Status s = rewritePlayerFile(
        [&](PlayerTable& disk, uint8_t& count) {
          if (highestSlotInUse(disk) == 0 && disk[1].LastPlayed.empty()) {
            disk = fresh;
            count = 0;
          }
          st.players = disk;
          st.playerCount = count;
          return true;
        });
    note(s);
  }
  st.playersBase = st.players;
  st.playersLoaded = true;
  reportPending("I/O error...#5");
  return existed;
}

bool isStale(std::string_view date, int thisMonth) {
  int m = 0;
  if (date.size() >= 2 && std::isdigit(static_cast<unsigned char>(date[0])) &&
      std::isdigit(static_cast<unsigned char>(date[1])))
    m = (date[0] - '0') * 10 + (date[1] - '0');
  else if (!date.empty() && std::isdigit(static_cast<unsigned char>(date[0])))
    m = date[0] - '0';
  int d = thisMonth - m;
  return d > 3 || (d < 0 && d + 12 > 3);
}

namespace {

// Empties a slot whose player was away too long, taking his holdings out of the universe.
void purgeSlot(PlayerRecord& p, const std::string& today) {
  writeLocalLine("");
  writeLocalLine("Removing " + p.UserName.str());
  removePlayerFromUniverse(p.PlayerNo, storeState().galaxy);
  p.PlayerNo = 0;
  p.UserName = "";
  p.Alias = "";
  p.ShipNo = 0;
  p.Galaxy = static_cast<int32_t>(env().random(50)) + 1;
  p.Sector = static_cast<int8_t>(env().random(45) + 1);
  p.Credits = -10.0;
  p.Alliance = 0;
  p.Cloaked = 0;
  p.LossCode = 0;
  p.Heading = '6';
  p.LastPlayed = today;
}

}  // namespace

Status purgeAndWritePlayers() {
  StoreState& st = storeState();
  std::string today = dateText();
  int thisMonth = (today[0] - '0') * 10 + (today[1] - '0');
  if (lastWriterWins()) {
    for (int n = 1; n <= std::min<int>(st.playerCount, kPlayerSlots); ++n) {
      PlayerRecord& p = st.players[n];
      if (p.PlayerNo <= 0 || !isStale(p.LastPlayed.str(), thisMonth)) continue;
      purgeSlot(p, today);
      break;
    }
    return saveTable();
  }
  // Most saves find no one to remove: they go ahead like any other save (saveTable). The slot is
  // judged as it stands on disk, under the file's lock, merged with this run's changes; a player whose
  // slot lock is held is playing right now, whatever date the file still shows for him, and the purge
  // holds the lock itself while it empties the slot, so he cannot log in meanwhile.
  Status status;
  const StaleRule rule{thisMonth, st.playerLock.held() ? st.playerLock.slot() : 0};
  AheadResult ahead = saveMergedAhead(&rule, &status);
  if (ahead != AheadResult::TakeTheLock || !status) return status;
  return rewritePlayerFile([&](PlayerTable& disk, uint8_t& count) {
    PlayerTable merged;
    mergePlayerTable(st.playersBase, st.players, disk, merged);
    count = std::max(count, st.playerCount);
    for (int n = 1; n <= std::min<int>(count, kPlayerSlots); ++n) {
      PlayerRecord& p = merged[n];
      if (!mayGo(p, n, rule)) continue;
      SlotLock purging;
      if (!lockFreeSlot(n, &purging)) continue;
      purgeSlot(p, today);
      break;
    }
    disk = merged;
    adoptWritten(merged, count);
    return true;
  });
}

void purgeAndSavePlayers() {
  note(purgeAndWritePlayers());
  reportPending("I/O error..#6");
}

void savePlayersNow() {
  StoreState& st = storeState();
  storeCurrentPlayer();
  refreshTable();
  note(saveTable());
  // The table's base has moved on to what the file now holds: the current player follows it, or a
  // later store would take the other nodes' changes since the login for this player's own and undo them.
  const int slot = st.player.PlayerNo;
  if (slot >= 1 && slot <= kPlayerSlots && st.players[slot].PlayerNo == slot) st.player = st.players[slot];
  reportPending("I/O error..#6");
}

Status saveCurrentPlayerNow() {
  StoreState& st = storeState();
  int slot = st.player.PlayerNo;
  if (slot <= 0 || slot > kPlayerSlots) return {};
  st.players[slot] = st.player;
  Status s = saveTable();
  // As above: the current player takes in what other nodes changed in his slot.
  if (st.players[slot].PlayerNo == slot) st.player = st.players[slot];
  return s;
}

bool findPlayerByUserName(std::string_view name) {
  StoreState& st = storeState();
  if (st.playerCount == 0) return false;
  bool found = false;
  for (int n = 1; n <= kPlayerSlots; ++n) {
    if (st.players[n].PlayerNo > 0 && st.players[n].UserName == name) {
      st.player = st.players[n];
      if (st.player.ShipNo > 0) {
        note(readObjectRecord(ObjectKind::Ship, st.player.ShipNo, st.ship));
        st.shipBase = st.ship;
      }
      found = true;
      break;
    }
  }
  reportPending("I/O error...#4");
  return found;
}

uint8_t findFreeSlot() {
  refreshTable();
  StoreState& st = storeState();
  for (int n = 1; n <= kPlayerSlots; ++n)
    if (st.players[n].PlayerNo == 0) return static_cast<uint8_t>(n);
  return 0;
}

bool storeCurrentPlayer() {
  StoreState& st = storeState();
  int slot = st.player.PlayerNo;
  if (slot <= 0 || slot > kPlayerSlots) return slot <= 0;
  bool seating = st.playersBase[slot].PlayerNo == 0 && st.players[slot].PlayerNo == 0;
  if (!seating || lastWriterWins()) {
    st.players[slot] = st.player;
    return true;
  }
  // A stranger takes a slot: claim it in the file now, so no other node seats someone else there.
  // A name another node seated meanwhile is that player already: he is not seated twice.
  bool seated = false;
  PlayerTable written;
  uint8_t writtenCount = 0;
  Status s = rewritePlayerFile(
      [&](PlayerTable& disk, uint8_t& count) {
        if (seatedSlotOf(disk, st.player.UserName) != 0) return false;
        int at = slot;
        if (disk[at].PlayerNo != 0) {
          at = 0;
          for (int n = 1; n <= kPlayerSlots && at == 0; ++n)
            if (disk[n].PlayerNo == 0 && st.players[n].PlayerNo == 0) at = n;
        }
        if (at == 0) return false;  // the game filled up meanwhile
        if (at != slot) {
          st.player.PlayerNo = at;
          if (st.ship.RecordNo != 0 && st.ship.Owner == static_cast<OwnerCode>(slot)) {
            st.ship.Owner = static_cast<OwnerCode>(at);
            writeObjectRecord(ObjectKind::Ship, st.ship);
            st.shipBase = st.ship;
          }
        }
        disk[at] = st.player;
        count = std::max<uint8_t>({count, st.playerCount, static_cast<uint8_t>(at)});
        writtenCount = count;
        seated = true;
        return true;
      },
      &written);
  note(s);
  if (!s.ok()) return false;
  if (seated) takeInWritten(written, writtenCount);
  return seated;
}

ClaimResult findAndClaimPlayer(std::string_view name) {
  StoreState& st = storeState();
  if (!findPlayerByUserName(name)) return ClaimResult::NotFound;
  int slot = st.player.PlayerNo;
  Status s = tryHoldSlotLock(kPlayerLockFile, slot, &st.playerLock);
  if (!s.ok() && s.code == kAccessDenied && s.op == "lock") {
    resetPlayerRecord(st.player);
    st.ship = ObjectRecord{};
    st.shipBase = st.ship;
    return ClaimResult::PlayingElsewhere;
  }
  if (!s.ok()) logFailure(s);  // no lock file: play on, as the game did before it had one
  // The look-up read the table before the lock was ours: the player's last visit on another node may
  // have ended since, and a purge may have emptied the slot. So he is looked up again in the file as it
  // is now, ship and all.
  refreshTable();
  if (st.players[slot].PlayerNo != slot || !(st.players[slot].UserName == st.player.UserName) ||
      !findPlayerByUserName(name) || st.player.PlayerNo != slot) {
    st.playerLock.release();
    resetPlayerRecord(st.player);
    st.ship = ObjectRecord{};
    st.shipBase = st.ship;
    return ClaimResult::NotFound;
  }
  return ClaimResult::Claimed;
}

SeatResult seatNewPlayer(Status* failure) {
  StoreState& st = storeState();
  *failure = {};
  SeatResult result = SeatResult::GameFull;
  uint16_t shipNo = 0;
  SlotLock lock;
  PlayerTable written;
  uint8_t writtenCount = 0;
  bool tableWritten = false;
  Status s = rewritePlayerFile(
      [&](PlayerTable& disk, uint8_t& count) {
        if (seatedSlotOf(disk, st.player.UserName) != 0) {
          result = SeatResult::NameTaken;
          return false;
        }
        int at = 0;
        int wanted = st.player.PlayerNo;
        if (wanted >= 1 && wanted <= kPlayerSlots && disk[wanted].PlayerNo == 0 && lockFreeSlot(wanted, &lock))
          at = wanted;
        for (int n = 1; n <= kPlayerSlots && at == 0; ++n)
          if (disk[n].PlayerNo == 0 && lockFreeSlot(n, &lock)) at = n;
        if (at == 0) return false;
        st.player.PlayerNo = at;
        // The ship first: should the table not be written, its number goes back on the free list.
        if (Status made = giveNewShipChecked(false, st.player); !made) {
          *failure = made;
          result = SeatResult::WriteFailed;
          return false;
        }
        shipNo = static_cast<uint16_t>(st.player.ShipNo);
        disk[at] = st.player;
        count = std::max<uint8_t>(count, static_cast<uint8_t>(at));
        writtenCount = count;
        result = SeatResult::Seated;
        return true;
      },
      &written, &tableWritten);
  // A count file that could not follow the table is no failure: the count is read as at least the
  // highest seated slot.
  if (!s.ok() && !tableWritten) {
    if (result == SeatResult::Seated) tryFreeRecordNo(ObjectKind::Ship, shipNo);
    *failure = s;
    result = SeatResult::WriteFailed;
  }
  if (result == SeatResult::WriteFailed) {
    logFailure(*failure);
    st.player.PlayerNo = 0;
    st.player.ShipNo = 0;
    st.ship = ObjectRecord{};
    st.shipBase = st.ship;
    return result;
  }
  if (result != SeatResult::Seated) {
    st.player.PlayerNo = 0;  // not seated: nothing of him is written at the end of the visit
    return result;
  }
  st.playerLock = std::move(lock);
  takeInWritten(written, writtenCount);
  return result;
}

void addCredits(int32_t amount, PlayerRecord& player) {
  if (player.Credits + amount < 2000000000.0) player.Credits += amount;
}

}  // namespace vt
