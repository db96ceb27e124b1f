// Sharing the universe between nodes.
//
// Every node of the BBS and the maintenance run work on the same files at the same time. The program
// the file formats come from held the player table, the current galaxy and the records on screen in
// memory for minutes and wrote them back whole, so the last writer won: a caller leaving the game wrote
// back the whole player table as it was when he logged in, undoing the credits another caller earned
// meanwhile, and a node saving its galaxy erased the ship another node had just moved into it. Two
// nodes allocating a record number in the same second could both be handed the same number, and two
// objects then shared one record.
//
// The formats cannot change (a universe must stay byte-compatible), so nothing can be added to a record
// to version it. What this store does instead:
//
//   1. Locks. Every operation takes a lock on the name of the file it works on, shared to read,
//      exclusive to change, for the length of that one operation only; nothing is held while a caller
//      thinks. The lock is a byte of the lock file VtStore.Lck (one byte per file name, an
//      open-file-description lock: platform/name_locks.h says why it does not sit on the data file,
//      platform/posix_env.cpp why not classic POSIX locks). Operations over several files lock in one
//      fixed order:
//          <Kind>.dta  ->  <Kind>.del  ->  <Kind>.ndx          (record store)
//          Player.dta  ->  Player.cnt                          (player file)
//      and never hold a lock of one group while taking one of the other, except a record update run
//      from a galaxy sweep, which holds no Galaxy.dta lock while it does so, and the two steps that
//      start from Player.dta: seating a new player (record store, for his ship) and the purge
//      (Galaxy.dta and records, for his holdings). Nothing that holds those takes Player.dta, and
//      Player.Lck and the places of Player.Que are only ever tried, never waited for. No cycle, so
//      no deadlock. The order is the program's, not the bytes': two locks are never taken in the
//      order of their offsets.
//
//   2. Whole-file rewrites (a free list written afresh, Player.dta, Player.cnt) write a temporary
//      file, flush it and rename it over the old one while the exclusive lock on the name is held; a
//      Player.dta save mostly writes and flushes its temporary file before the lock and only checks
//      and renames under it (player_file.cpp); when saves race, a node leaves its save in Player.Que
//      while it waits, and the lock holder writes it with its own, one flush for all
//      (player_queue.h). A crash or a full disk leaves the old file or the new one, never a torn
//      one; the flush of the directory, which only makes the rename last, runs after the lock is
//      let go. Because the lock sits on the name, a node that waited for it opens whatever the name
//      holds when it gets it: nobody wakes up on a replaced file and queues again. A file that may
//      be missing (Player.dta in a new universe) is locked by name and never opened with create, so
//      a kill -9 cannot leave an empty one behind.
//      What a crash at each point leaves:
//          before the rename           the old file (and a .vt<pid>-... temporary that the next
//                                      start of any program removes, platform/stale_files.h)
//          after the rename            the new file; its directory entry lasts once the directory
//                                      flush that follows the lock has run
//      The counter .ndx is one short line written over in place, and a number taken from .del has
//      its line blanked in place (record_numbers.cpp says why a crash cannot tear either), each
//      flushed after its lock and before the record that uses the number.
//      Appends (news, hall of fame, messages, freed numbers in .del) are one write at the end of
//      the file under the exclusive lock: a kill -9 leaves the line whole or absent, a refused write
//      is cut back. Hall-of-fame lines and messages are flushed after the lock is let go; news lines
//      and freed numbers are left to the system's writeback, so a crash of the machine may lose the
//      last seconds of news, or leave a freed number never issued again (news.h, record_numbers.cpp).
//      Record and galaxy writes are single in-place block writes inside the file; an extending
//      record write that fails is cut back, so a failure never leaves a partial record beyond the
//      end.
//
//   3. Three-way merge on write-back. A node that writes back something it has held (a galaxy block,
//      the player table, the current object, the player's ship) re-reads the file under the exclusive
//      lock and compares base (what it read), mine (what it holds) and theirs (what the file holds):
//      a field only one side changed takes that side; a count both sides changed takes
//      theirs + (mine - base), held to the field's range; any other field both changed takes mine for a
//      record this node controls and theirs for map cells (the record behind a cell is the authority
//      and is locked record by record). The player table merges slot by slot and field by field,
//      counting Credits, Experience and Alignment as counts.
//
//   4. Objects that went away. A destroyed object keeps its record content until its number is issued
//      again; a captured one changes Owner. So a write-back of a held record checks, under the .dta
//      lock, (a) that the number is not listed in .del, and (b) that RecordNo, Owner and Name on disk
//      are still those of base. If not, another node destroyed, captured, renamed or replaced the
//      object: nothing is written and the caller gets the record as it now is. A captured object's new
//      owner therefore always wins over a node that still shows the object as it was. The same identity
//      test guards a player slot: a slot whose PlayerNo or UserName changed on disk (purged, or seated
//      by another node) keeps theirs.
//
//   5. Record numbers. Allocation holds the .del lock while it takes the first number and rewrites the
//      rest, and the .ndx lock while it raises the counter, so two nodes never get the same number.
//      An empty list is not rewritten. Freeing appends the number to .del under its lock; a number
//      already listed is not listed again: two nodes that both think they destroyed an object would
//      otherwise put its number on the list twice and later issue it to two objects.
//
//   6. One player, one node. Merging cannot make two visits of the same player agree: both would
//      move one ship. So the node whose caller plays player n holds byte n of Player.Lck (an OFD lock,
//      platform/slot_lock.h) from the login to the end of the run; a second login of the same player
//      is refused while it is held, a newcomer is seated only in a slot whose lock he can take, a
//      user name already seated on disk is never seated again, and the purge passes over a slot whose
//      lock is held. The lock dies with the process, so a crash leaves nothing to clean up.
//
//   7. Changes that span two files are ordered so that a crash between them leaves nothing doubled:
//      a new player's ship record is written before the player table that names it (a crash between
//      leaves an unused record, never a player without his ship), and a ship going onto the map has
//      its galaxy and sector written to the player table first (a crash between leaves the ship off
//      the map, and boarding, which clears every copy of the ship from the whole map, places it again).
//
// The multi-node stress test (tests/store/store_stress_test.cpp with tests/drivers/store_stress.cpp)
// runs many processes on one directory and checks that no number, slot change or cell is lost; run
// with setLastWriterWinsForTest(true) the same test loses data, which is what it is for.
#include "store/store_merge.h"

#include <algorithm>
#include <vector>

namespace vt {

namespace {
bool g_lastWriterWins = false;

template <typename T>
T pick(const T& base, const T& mine, const T& theirs) {
  return mine == base ? theirs : mine;
}

uint16_t count16(uint16_t b, uint16_t m, uint16_t t, int64_t hi) {
  return static_cast<uint16_t>(mergeCount(b, m, t, 0, hi));
}

bool sameObject(const MapCell& a, const MapCell& b) {
  return !isCellEmpty(a) && !isCellEmpty(b) && a.Kind == b.Kind && a.RecordNo == b.RecordNo;
}
}  // namespace

void setLastWriterWinsForTest(bool on) { g_lastWriterWins = on; }
bool lastWriterWins() { return g_lastWriterWins; }

int64_t mergeCount(int64_t base, int64_t mine, int64_t theirs, int64_t lo, int64_t hi) {
  if (mine == base) return theirs;
  if (theirs == base) return mine;
  return std::clamp(theirs + (mine - base), lo, hi);
}

MergeResult mergeObjectRecord(const ObjectRecord& base, const ObjectRecord& mine, const ObjectRecord& theirs,
                              ObjectRecord& out) {
  if (base.RecordNo == 0) {
    out = mine;
    return MergeResult::Merged;
  }
  if (theirs.RecordNo != base.RecordNo || theirs.Owner != base.Owner || !(theirs.Name == base.Name)) {
    out = theirs;
    return MergeResult::Gone;
  }
  out.Name = pick(base.Name, mine.Name, theirs.Name);
  out.RecordNo = mine.RecordNo;
  out.Owner = pick(base.Owner, mine.Owner, theirs.Owner);
  out.Alliance = pick(base.Alliance, mine.Alliance, theirs.Alliance);
  out.Class = pick(base.Class, mine.Class, theirs.Class);
  out.Strength = count16(base.Strength, mine.Strength, theirs.Strength, 65535);
  for (int i = 1; i <= kItemCount; ++i) {
    // Items 24 and 25 of a holding are a player number and a tax rate, not quantities.
    if (i == toInt(ItemKind::LastOneHere) || i == toInt(ItemKind::TaxRate))
      out.Items[i] = pick(base.Items[i], mine.Items[i], theirs.Items[i]);
    else
      out.Items[i] = count16(base.Items[i], mine.Items[i], theirs.Items[i], 64000);
  }
  return MergeResult::Merged;
}

MergeResult mergeDeviceRecord(const DeviceRecord& base, const DeviceRecord& mine, const DeviceRecord& theirs,
                              DeviceRecord& out) {
  if (base.RecordNo == 0) {
    out = mine;
    return MergeResult::Merged;
  }
  if (theirs.RecordNo != base.RecordNo || theirs.Owner != base.Owner) {
    out = theirs;
    return MergeResult::Gone;
  }
  out.RecordNo = mine.RecordNo;
  out.Owner = pick(base.Owner, mine.Owner, theirs.Owner);
  out.Alliance = pick(base.Alliance, mine.Alliance, theirs.Alliance);
  out.Strength = static_cast<uint8_t>(mergeCount(base.Strength, mine.Strength, theirs.Strength, 0, 255));
  out.Mark = pick(base.Mark, mine.Mark, theirs.Mark);
  return MergeResult::Merged;
}

PlayerRecord mergePlayerSlot(const PlayerRecord& base, const PlayerRecord& mine, const PlayerRecord& theirs) {
  if (mine == base) return theirs;
  if (theirs == base) return mine;
  auto sameOccupant = [](const PlayerRecord& a, const PlayerRecord& b) {
    return a.PlayerNo == b.PlayerNo && a.UserName == b.UserName;
  };
  if (!sameOccupant(theirs, base) && !sameOccupant(theirs, mine)) return theirs;
  // The same occupant on both sides (or this run re-seated a slot nobody else touched the identity of).
  PlayerRecord out;
  out.PlayerNo = pick(base.PlayerNo, mine.PlayerNo, theirs.PlayerNo);
  out.UserName = pick(base.UserName, mine.UserName, theirs.UserName);
  out.Alias = pick(base.Alias, mine.Alias, theirs.Alias);
  out.ShipNo = pick(base.ShipNo, mine.ShipNo, theirs.ShipNo);
  out.Galaxy = pick(base.Galaxy, mine.Galaxy, theirs.Galaxy);
  out.Sector = pick(base.Sector, mine.Sector, theirs.Sector);
  if (mine.Credits == base.Credits) out.Credits = theirs.Credits;
  else if (theirs.Credits == base.Credits) out.Credits = mine.Credits;
  else out.Credits = theirs.Credits + (mine.Credits - base.Credits);
  out.Experience = static_cast<int32_t>(mergeCount(base.Experience, mine.Experience, theirs.Experience, INT32_MIN, INT32_MAX));
  out.Alignment = static_cast<int32_t>(mergeCount(base.Alignment, mine.Alignment, theirs.Alignment, INT32_MIN, INT32_MAX));
  out.Alliance = pick(base.Alliance, mine.Alliance, theirs.Alliance);
  out.Cloaked = pick(base.Cloaked, mine.Cloaked, theirs.Cloaked);
  out.Heading = pick(base.Heading, mine.Heading, theirs.Heading);
  out.LossCode = pick(base.LossCode, mine.LossCode, theirs.LossCode);
  out.LastPlayed = pick(base.LastPlayed, mine.LastPlayed, theirs.LastPlayed);
  return out;
}

void mergePlayerTable(const PlayerTable& base, const PlayerTable& mine, const PlayerTable& theirs, PlayerTable& out) {
  for (int n = 1; n <= kPlayerSlots; ++n) out[n] = mergePlayerSlot(base[n], mine[n], theirs[n]);
}

GalaxyCells mergeGalaxyCells(const GalaxyCells& base, const GalaxyCells& mine, const GalaxyCells& theirs) {
  GalaxyCells out = theirs;
  struct Displaced {
    int sector, cell;
    MapCell what;
  };
  std::vector<Displaced> displaced;
  for (int i = 0; i < kCellsPerGalaxy; ++i) {
    const MapCell &b = base[i], &m = mine[i], &t = theirs[i];
    if (m == b || m == t) continue;
    if (t == b) {
      out[i] = m;
      continue;
    }
    if (isCellEmpty(m)) {
      // This run took the object away; keep what another node put there since, if anything new.
      if (sameObject(t, b)) out[i] = m;
    } else if (sameObject(m, b)) {
      // This run changed the object standing there; if it is gone or replaced on disk, that wins.
      if (sameObject(t, b)) {
        out[i].Cloaked = t.Cloaked != b.Cloaked ? t.Cloaked : m.Cloaked;
        out[i].Owner = t.Owner != b.Owner ? t.Owner : m.Owner;
      }
    } else if (isCellEmpty(t) || sameObject(t, b)) {
      out[i] = m;  // this run put a new object where the old one was
    } else {
      displaced.push_back({i / kCellsPerSector + 1, i % kCellsPerSector + 1, m});
    }
  }
  if (!displaced.empty()) {
    GalaxyMap work;
    work.cells = out;
    for (const Displaced& d : displaced) {
      if (findCell(d.sector, d.what.Kind, d.what.RecordNo, work) != 0) continue;
      // Only an empty cell: in a full sector the object is not placed over another one.
      bool room = false;
      for (int c = 1; c <= kCellsPerSector && !room; ++c) room = isCellEmpty(work.at(d.sector, c));
      if (room) placeInMap(d.what.Kind, d.what.RecordNo, d.what.Cloaked, d.what.Owner, d.sector, d.cell, work);
    }
    out = work.cells;
  }
  return out;
}

}  // namespace vt
