// Money and membership changes that must reach the files at once, not when the visit ends.
//
// The player table is otherwise held for the whole visit and merged into Player.dta when the caller
// leaves (player_file.h). That is fine for what only this visit changes, but not for money that crosses
// into a shared place: a deposit written to the alliance treasury at once while the account lowered only
// in memory would create the credits again if the node died before the save, and a withdrawal would lose
// them. So a move between account and treasury is one step under the locks of both files, taken in the
// fixed order Player.dta -> Vt4471.Aly (no other operation holds the alliance file's lock while asking
// for the player file's): membership is checked on disk, the treasury never goes below zero (another
// node may have emptied it since the screen was drawn), and the account and the treasury change by the
// same amount in the same step.
//
// Every change made here to the file is also made, as the same delta, to the run's table, its merge
// base and the current player, so the save at the end of the visit neither repeats nor undoes it.
#pragma once

#include <cstdint>

#include "platform/status.h"

namespace vt {

// Takes what other nodes saved into the run's player table (membership, seats), without writing.
void refreshPlayerTableNow();

// Adds delta to the Credits of a slot in Player.dta and in the run's copies of it; an error (and no
// change) for a slot outside 1..100 or a file that cannot be rewritten.
Status commitCreditsNow(int slot, double delta);

// Sets the Alliance of a slot in Player.dta and in the run's copies to `alliance` when the file holds
// `expected` there. *changed tells whether it did; on disk is what the file held.
Status commitAllianceNow(int slot, uint8_t expected, uint8_t alliance, bool* changed, uint8_t* onDisk);

struct TreasuryMove {
  enum class Outcome { Moved, NotMember, Empty, Failed } outcome = Outcome::Failed;
  double moved = 0.0;  // credits that went from the account to the treasury (negative: the other way)
  Status status;
};
// Moves `amount` credits from the account of the player in `slot` to the treasury of his alliance
// (a negative amount the other way). A withdrawal takes at most what the treasury holds now; a deposit
// at most what the account holds. NotMember when the file no longer has the player in that alliance.
TreasuryMove moveTreasuryMoney(int slot, uint8_t alliance, double amount);

}  // namespace vt
