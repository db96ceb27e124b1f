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
#include <vector>

#include "door/text_format.h"
#include "platform/env.h"
#include "store/object_store.h"
#include "store/store_merge.h"
#include "store/store_report.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr const char* kPlayerFile = "Player.dta";
constexpr const char* kCountFile = "Player.cnt";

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

// The count of Player.cnt; a missing file is 0, a damaged one the highest slot in use.
uint8_t readCount(const PlayerTable& t) {
  std::string text;
  std::unique_ptr<File> f;
  if (!env().fileExists(kCountFile)) return 0;
  Status s = env().openFile(kCountFile, {.lock = LockMode::Shared}, &f);
  if (s.ok()) {
    uint64_t size = 0;
    s = f->size(&size);
    text.resize(std::min<uint64_t>(size, 64));
    std::size_t got = 0;
    if (s.ok()) s = f->readAt(0, text.data(), text.size(), &got);
    text.resize(got);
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
  return static_cast<uint8_t>(std::min(value, kPlayerSlots));
}

std::string encodeTable(const PlayerTable& t) {
  std::string out(kPlayerFileSize, '\0');
  encodePlayerTable(t, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// Runs `change` on the table as the file now holds it, under the file's exclusive lock, and writes the
// result (count first, then the table, each by temporary file and rename).
Status rewritePlayerFile(const std::function<void(PlayerTable& disk, uint8_t& count)>& change) {
  std::unique_ptr<File> f;
  OpenOptions o{.write = true, .create = true, .lock = lastWriterWins() ? LockMode::None : LockMode::Exclusive};
  if (Status s = env().openFile(kPlayerFile, o, &f); !s) return s;
  PlayerTable disk{};
  std::string tail;
  uint64_t size = 0;
  f->size(&size);
  if (size > 0) readTable(*f, disk, &tail);  // a short file: the slots it holds, the rest free
  uint8_t count = readCount(disk);
  change(disk, count);
  if (Status s = env().replaceFile(kCountFile, std::to_string(count) + "\r\n"); !s) return s;
  return env().replaceFile(kPlayerFile, encodeTable(disk) + tail);
}

// Saves the run's table merged with the file; afterwards the table and its base are the merged table.
Status saveTable() {
  StoreState& st = storeState();
  return rewritePlayerFile([&](PlayerTable& disk, uint8_t& count) {
    PlayerTable merged;
    if (lastWriterWins()) merged = st.players;
    else mergePlayerTable(st.playersBase, st.players, disk, merged);
    disk = merged;
    count = lastWriterWins() ? st.playerCount : std::max(count, st.playerCount);
    st.players = merged;
    st.playersBase = merged;
    st.playerCount = count;
  });
}

// Takes in what other nodes saved since this run read the table, without writing.
void refreshTable() {
  StoreState& st = storeState();
  if (!st.playersLoaded || lastWriterWins() || !env().fileExists(kPlayerFile)) return;
  std::unique_ptr<File> f;
  if (!env().openFile(kPlayerFile, {.lock = LockMode::Shared}, &f).ok()) return;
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
  bool existed = env().fileExists(kPlayerFile);
  if (existed) {
    std::unique_ptr<File> f;
    Status s = env().openFile(kPlayerFile, {.lock = LockMode::Shared}, &f);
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
    Status s = rewritePlayerFile([&](PlayerTable& disk, uint8_t& count) {
      if (highestSlotInUse(disk) == 0 && disk[1].LastPlayed.empty()) {
        disk = fresh;
        count = 0;
      }
      st.players = disk;
      st.playerCount = count;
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

void purgeAndSavePlayers() {
  StoreState& st = storeState();
  refreshTable();
  std::string today = dateText();
  int thisMonth = (today[0] - '0') * 10 + (today[1] - '0');
  for (int n = 1; n <= std::min<int>(st.playerCount, kPlayerSlots); ++n) {
    PlayerRecord& p = st.players[n];
    if (p.PlayerNo <= 0 || !isStale(p.LastPlayed.str(), thisMonth)) continue;
    writeLocalLine("");
    writeLocalLine("Removing " + p.UserName.str());
    removePlayerFromUniverse(p.PlayerNo, st.galaxy);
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
    break;
  }
  note(saveTable());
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

void saveCurrentPlayerNow() {
  if (storeState().player.PlayerNo <= 0 || storeState().player.PlayerNo > kPlayerSlots) return;
  savePlayersNow();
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
  bool seated = false;
  Status s = rewritePlayerFile([&](PlayerTable& disk, uint8_t& count) {
    int at = slot;
    if (disk[at].PlayerNo != 0 && !(disk[at].UserName == st.player.UserName)) {
      at = 0;
      for (int n = 1; n <= kPlayerSlots && at == 0; ++n)
        if (disk[n].PlayerNo == 0 && st.players[n].PlayerNo == 0) at = n;
    }
    if (at == 0) return;  // the game filled up meanwhile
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
    st.players[at] = st.player;
    st.playersBase[at] = st.player;
    st.playerCount = count;
    seated = true;
  });
  note(s);
  return seated;
}

void addCredits(int32_t amount, PlayerRecord& player) {
  if (player.Credits + amount < 2000000000.0) player.Credits += amount;
}

}  // namespace vt
