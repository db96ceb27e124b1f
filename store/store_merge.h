// Three-way merges of what this run read (base), what it holds now (mine) and what the file holds now
// (theirs), used by every write-back of a record, a galaxy block or the player table. The rules, and why
// they are what they are, open store_merge.cpp.
#pragma once

#include "store/galaxy_map.h"
#include "store/object_record.h"
#include "store/player_record.h"

namespace vt {

// When set, every write-back is a plain overwrite and the numbering takes no locks: the behaviour of
// the single-node original, kept only so the multi-node stress test can show what it loses.
void setLastWriterWinsForTest(bool on);
bool lastWriterWins();

// A count both sides changed: theirs plus this run's change, held to lo..hi.
int64_t mergeCount(int64_t base, int64_t mine, int64_t theirs, int64_t lo, int64_t hi);

enum class MergeResult { Merged, Gone };
// Gone when theirs is no longer the object base was (destroyed and renumbered, captured, renamed by
// another node): mine must not be written. A base with RecordNo 0 is a new record: mine as it is.
MergeResult mergeObjectRecord(const ObjectRecord& base, const ObjectRecord& mine, const ObjectRecord& theirs,
                              ObjectRecord& out);
MergeResult mergeDeviceRecord(const DeviceRecord& base, const DeviceRecord& mine, const DeviceRecord& theirs,
                              DeviceRecord& out);
// One slot of the player table. A slot whose occupant changed on disk (purged or seated by another
// node) keeps theirs unless this run seated the same player.
PlayerRecord mergePlayerSlot(const PlayerRecord& base, const PlayerRecord& mine, const PlayerRecord& theirs);
void mergePlayerTable(const PlayerTable& base, const PlayerTable& mine, const PlayerTable& theirs, PlayerTable& out);
// One galaxy block, cell by cell; an object this run placed in a cell another node filled meanwhile
// moves to the next empty cell of its sector.
GalaxyCells mergeGalaxyCells(const GalaxyCells& base, const GalaxyCells& mine, const GalaxyCells& theirs);

}  // namespace vt
