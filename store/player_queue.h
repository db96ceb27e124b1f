// Saves of the player table that wait for its lock, written down in Player.Que so that the node holding
// the lock can write them with its own: one write and one flush for every node waiting, where each
// would otherwise flush the whole table in turn while all the others wait (player_file.cpp uses it).
//
// Player.Que holds a place for each of 64 nodes: a header (what state the save is in) and the save
// itself (the table as the node read it, as it holds it now, its count, and when it also looks for
// stale players, how it judges them). A node holds its place by a lock on one byte of the file for as
// long as it runs, so a place whose node died is seen as such and its save never taken: a node killed
// while it waited lost that save, as it would have before the lock came.
//
// A save's states, and who changes them:
//    Idle   -> Posted       its node, with no lock (the place's save is written first, the header last)
//    Posted -> Taken(f)     the lock holder that merged it into its write, before the rename; f is the
//                           new file's identity (Env::fileId)
//    Taken(f) -> Written    that lock holder after the rename, or, should it die in between, the next
//                           lock holder: f is the file in place when the rename was done, not otherwise
//    Taken(f) -> Posted     the same, when f is not in place: the rename never happened
//    any    -> Idle         its node, holding the lock, once it knows its save's fate
// Every writer of Player.dta settles Taken saves before it changes the file (settleWaitingSaves), so a
// later file never stands where f did when a save's fate is decided: a save is never written twice and
// never lost while its node waits. Nothing here is flushed: after a crash of the machine no node holds
// its place, and every save left in the file is dead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/status.h"
#include "store/player_record.h"

namespace vt {

inline constexpr const char* kSaveQueueFile = "Player.Que";

// How a save that also looks for stale players judges a slot: away since before `month` less three,
// and not `exemptSlot` (the slot its own caller plays).
struct StaleRule {
  int month = 0;
  int exemptSlot = 0;
};

struct WaitingSave {
  int place = 0;
  uint64_t id = 0;
  PlayerTable base{}, mine{};
  uint8_t count = 0;
  bool purges = false;
  StaleRule stale;
};

// Whether this node holds a place, made ready under the lock (readySaveQueuePlace).
bool haveSaveQueuePlace();
// Takes a free place and clears it; the caller holds Player.dta's exclusive lock, so no lock holder is
// still working on what a dead node left there. False when all are taken or the file cannot be made.
bool readySaveQueuePlace();
// Gives the place up (a lock that could not be had: its fate could not be learned safely).
void dropSaveQueuePlace();

// Writes this node's save into its place and posts it. No lock is held.
Status postSave(const PlayerTable& base, const PlayerTable& mine, uint8_t count, const StaleRule* stale);
// Under the lock (shared will do): whether a lock holder wrote this node's posted save.
bool postedSaveWritten();
// Under the lock, once the save was written or while the exclusive lock is held: the place is idle.
void clearPostedSave();

// Under the lock, before Player.dta changes: Taken saves become Written or Posted again. A failure
// means Player.dta must not change now: a save could later be judged by a file not its own.
Status settleWaitingSaves();
// Under the lock: the saves other living nodes posted, oldest place first.
std::vector<WaitingSave> waitingSaves();
// Under the lock: the saves merged into the file `fileId`, before its rename (a failure: no rename, or
// they would be written twice); then, after the rename, written (or, when it failed, posted again).
// Marks that do not reach the file are settled by the next lock holder.
Status markTaken(const std::vector<WaitingSave>& saves, uint64_t fileId);
void markWritten(const std::vector<WaitingSave>& saves);
void markPostedAgain(const std::vector<WaitingSave>& saves);

}  // namespace vt
