/*
 * Writes credit and alliance changes to the player file at once, then repeats them on the run's
 * copies in memory. The two commit functions go through withPlayerFile, which locks, reads,
 * changes and replaces the whole file. changeTreasury does its own locking because it needs the
 * player file and then the alliance file together. In each case applyToRun follows only after the
 * file work succeeded. refreshPlayerTableNow goes the other way and merges the file into the
 * copies without writing.
 */
#include "store/money_moves.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/game_log.h"
#include "store/alliance_file.h"
#include "store/store_merge.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr const char* kPlayerFile = "Player.dta";
constexpr const char* kAllianceFile = "Vt4471.Aly";

// Player.dta as it is now, with any bytes beyond the table kept for the rewrite.
Status readPlayerFile(File& f, PlayerTable& table, std::string& tail) {
  uint64_t size = 0;
  if (Status s = f.size(&size); !s) return s;
  std::vector<uint8_t> buf(std::max<uint64_t>(size, kPlayerFileSize));
  std::size_t got = 0;
  if (Status s = f.readAt(0, buf.data(), size, &got); !s) return s;
  // A file shorter than the table is an error, so missing records are never taken for empty seats
  // and written back.
  if (got < kPlayerFileSize) return Status::error(kDiskReadError, "read", f.name());
  table = PlayerTable{};
  decodePlayerTable(buf.data(), kPlayerFileSize, table);
  tail.assign(buf.begin() + kPlayerFileSize, buf.begin() + got);
  return {};
}

Status writePlayerFile(const PlayerTable& table, const std::string& tail) {
  std::string out(kPlayerFileSize, '\0');
  encodePlayerTable(table, reinterpret_cast<uint8_t*>(out.data()));
  return env().replaceFile(kPlayerFile, out + tail);
}

// The same change to the run's copies of a slot: the table, its merge base and the current player.
void applyToRun(int slot, const std::function<void(PlayerRecord&)>& change) {
  StoreState& st = storeState();
  change(st.players[slot]);
  // Changing the base along with the table keeps their difference as it was: after +50 in both,
  // the later merge sees no new 50 to add.
  change(st.playersBase[slot]);
  if (st.player.PlayerNo == slot) change(st.player);
}

// Runs `work` with Player.dta locked for change and read; writes the table back when work says so.
Status withPlayerFile(const std::function<bool(PlayerTable&)>& work) {
  std::unique_ptr<File> f;
  if (Status s = env().openFile(kPlayerFile, {.write = true, .lock = LockMode::Exclusive}, &f); !s) return s;
  PlayerTable table;
  std::string tail;
  if (Status s = readPlayerFile(*f, table, tail); !s) return s;
  // Declining to write also returns success, so a caller that must tell the two apart needs its
  // own flag, as commitAllianceNow has.
  if (!work(table)) return {};
  return writePlayerFile(table, tail);
}

bool validSlot(int slot) { return slot >= 1 && slot <= kPlayerSlots; }

void logIfFailed(const Status& s) {
  if (!s.ok()) logFailure(s);
}

// The move itself, with Player.dta and then Vt4471.Aly locked for change.
TreasuryMove::Outcome changeTreasury(int slot, uint8_t alliance, double amount, double* moved, Status* status) {
  using Outcome = TreasuryMove::Outcome;
  // The deposit limit comes from the current player in memory, which may hold changes not yet
  // saved, so slot has to be that player's.
  const double account = std::max(storeState().player.Credits, 0.0);
  std::unique_ptr<File> players;
  if (*status = env().openFile(kPlayerFile, {.write = true, .lock = LockMode::Exclusive}, &players); !*status)
    return Outcome::Failed;
  PlayerTable table;
  std::string tail;
  if (*status = readPlayerFile(*players, table, tail); !*status) return Outcome::Failed;
  if (table[slot].PlayerNo <= 0 || table[slot].Alliance != alliance) return Outcome::NotMember;

  std::unique_ptr<File> aly;
  if (*status = env().openFile(kAllianceFile, {.write = true, .create = true, .lock = LockMode::Exclusive}, &aly); !*status)
    return Outcome::Failed;
  uint8_t before[AllianceRecord::kSize];
  std::size_t got = 0;
  // Records lie back to back from alliance 1 at offset 0; alliance 3 starts at twice the record
  // size.
  const uint64_t at = static_cast<uint64_t>(alliance - 1) * AllianceRecord::kSize;
  if (*status = aly->readAt(at, before, sizeof before, &got); !*status) return Outcome::Failed;
  AllianceRecord record;
  if (got != sizeof before) return Outcome::NotMember;  // never formed
  decodeAlliance(before, &record);
  if (record.Dissolved != 0) return Outcome::NotMember;

  *moved = amount >= 0 ? std::min(amount, account) : -std::min(-amount, std::max(record.Treasury, 0.0));
  // Covers an amount of zero as well as an empty source. Asking for 500 with 300 in the account
  // moves 300; asking for -500 with 200 in the treasury moves -200.
  if (*moved == 0.0) return Outcome::Empty;
  record.Treasury += *moved;
  uint8_t after[AllianceRecord::kSize];
  encodeAlliance(record, after);
  // The treasury is written and synced before the account, and the untouched bytes in `before`
  // allow it to be put back if the second write fails.
  if (*status = aly->writeAt(at, after, sizeof after); *status) *status = aly->sync();
  if (!*status) return Outcome::Failed;
  table[slot].Credits -= *moved;
  if (*status = writePlayerFile(table, tail); !*status) {
    // The account could not follow: the treasury goes back to what it held, still under both locks.
    aly->writeAt(at, before, sizeof before);
    aly->sync();
    *moved = 0.0;
    return Outcome::Failed;
  }
  return Outcome::Moved;
}
}  // namespace

void refreshPlayerTableNow() {
  StoreState& st = storeState();
  if (!st.playersLoaded || !env().fileExists(kPlayerFile)) return;
  std::unique_ptr<File> f;
  // The file only ever changes by rename: a read needs no lock (player_file.cpp).
  if (!env().openFile(kPlayerFile, {.lock = LockMode::None}, &f).ok()) return;
  PlayerTable disk;
  std::string tail;
  if (!readPlayerFile(*f, disk, tail).ok()) return;
  PlayerTable merged;
  mergePlayerTable(st.playersBase, st.players, disk, merged);
  // With the disk table as the new base, only this run's own unsaved changes still count as
  // differences at the next merge.
  st.players = merged;
  st.playersBase = disk;
  // Searching down from the top finds the highest occupied seat first, and the count can only
  // grow: with a count of 12 and new players in 13 and 15, it becomes 15.
  for (int n = kPlayerSlots; n > st.playerCount; --n)
    if (merged[n].PlayerNo > 0) {
      st.playerCount = static_cast<uint8_t>(n);  // a player seated by another node since this visit began
      break;
    }
}

Status commitCreditsNow(int slot, double delta) {
  if (!validSlot(slot)) return Status::error(kDiskWriteError, "write", kPlayerFile);  // no seat to pay from
  if (delta == 0.0) return {};
  Status s = withPlayerFile([&](PlayerTable& t) {
    // A delta, not a total, because file and memory may differ: with 1000 on disk and 1200 in
    // memory, -100 gives 900 and 1100, and the unsaved 200 survives.
    t[slot].Credits += delta;
    return true;
  });
  if (s.ok()) applyToRun(slot, [&](PlayerRecord& p) { p.Credits += delta; });
  logIfFailed(s);
  return s;
}

Status commitAllianceNow(int slot, uint8_t expected, uint8_t alliance, bool* changed, uint8_t* onDisk) {
  *changed = false;
  *onDisk = 0;
  if (!validSlot(slot)) return {};
  Status s = withPlayerFile([&](PlayerTable& t) {
    *onDisk = t[slot].Alliance;
    // The comparison is made under the lock, so a membership changed by another node is reported
    // through onDisk and not overwritten.
    if (t[slot].PlayerNo <= 0 || t[slot].Alliance != expected) return false;
    t[slot].Alliance = alliance;
    *changed = true;
    return true;
  });
  // The flag was set before the file was rewritten, so a failed rewrite has to clear it.
  if (!s.ok()) {
    *changed = false;
    logFailure(s);
    return s;
  }
  if (*changed) applyToRun(slot, [&](PlayerRecord& p) { p.Alliance = alliance; });
  return s;
}

TreasuryMove moveTreasuryMoney(int slot, uint8_t alliance, double amount) {
  TreasuryMove result;
  // Alliance 0 must stop here, as the record offset computed from alliance - 1 would wrap to a
  // huge number.
  if (!validSlot(slot) || alliance < 1 || alliance > kMaxAlliances) {
    result.outcome = TreasuryMove::Outcome::NotMember;
    return result;
  }
  result.outcome = changeTreasury(slot, alliance, amount, &result.moved, &result.status);
  if (result.outcome == TreasuryMove::Outcome::Moved) {
    const double moved = result.moved;
    applyToRun(slot, [&](PlayerRecord& p) { p.Credits -= moved; });
  }
  logIfFailed(result.status);
  return result;
}

}  // namespace vt
