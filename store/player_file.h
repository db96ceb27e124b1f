// The player file: Player.dta (100 slots of 93 bytes, read and written whole) and Player.cnt (the count),
// and the operations that need the table as a whole. Saves merge with what other nodes saved meanwhile,
// slot by slot and field by field (store_merge.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/player_record.h"

namespace vt {

// The lock file of the player slots: byte n is locked by the node whose caller plays player n.
inline constexpr const char* kPlayerLockFile = "Player.Lck";

// Reads Player.dta and Player.cnt into the run state; false when the player file did not exist and a
// fresh one was made.
bool loadPlayers();
// Removes at most one inactive player, then writes Player.dta and Player.cnt, merged. A slot is judged
// as it stands on disk, and a player whose slot lock is held (he is playing) is never removed.
void purgeAndSavePlayers();
// Stores the current player and writes the table merged with the file, without the purge of an
// inactive player: for changes other nodes must see at once (a ship destroyed, a death). The current
// player then holds the merged slot.
void savePlayersNow();
// The same, with a refused write returned (the file is then as it was) instead of kept for the local
// screen's numbered message.
Status purgeAndWritePlayers();
// Writes the current player into his slot of the player file now, merged, without purging: for what
// must reach the file together with another file (the ship's place with the galaxy map).
Status saveCurrentPlayerNow();
// Makes the slot with exactly this user name the current player and loads its ship.
bool findPlayerByUserName(std::string_view name);
// The first free slot (free in this run's table and on disk), 0 when all 100 are taken.
uint8_t findFreeSlot();
// Copies the current player into its slot when PlayerNo > 0. A newly seated player is written to the
// file at once, so no other node can seat a stranger in the same slot; when another node took the slot
// meanwhile, the player moves to the next free slot (PlayerNo and the ship's Owner follow). Returns false
// when the game filled up meanwhile and the player could not be seated.
bool storeCurrentPlayer();
enum class ClaimResult {
  Claimed,           // found; the run holds his slot lock
  NotFound,          // a stranger (or a player purged a moment ago)
  PlayingElsewhere,  // found, but another node's caller plays him now; nothing is loaded
};
// findPlayerByUserName, then the player's slot lock for the rest of the run.
ClaimResult findAndClaimPlayer(std::string_view name);

enum class SeatResult { Seated, GameFull, NameTaken, WriteFailed };
// Seats the current player (a stranger: UserName, Alias and the ship's Name set, PlayerNo the slot he
// was offered) with a new ship, written at once: the ship record, then the player table. The player
// lands in the offered slot or, when another node took it, the next free one, and holds its slot lock.
// NameTaken: another node seated this user name meanwhile. WriteFailed: a file was refused (*failure
// says which, and it is logged); nothing is seated, the ship's number is free again and the current
// player has no ship.
SeatResult seatNewPlayer(Status* failure);

// The fresh-slot values (and a random Position for the current player).
void resetPlayerRecord(PlayerRecord& record);
// More than three months between the date's month and this month, counting around the year end.
bool isStale(std::string_view date, int thisMonth);

// Allocates, fills and writes a new Ship record for the player (the current ship's Name is kept).
void giveNewShip(bool justDied, PlayerRecord& player);
// The same with failures returned: a refused allocation or write leaves no number issued and the
// player's ShipNo as it was.
Status giveNewShipChecked(bool justDied, PlayerRecord& player);
// Removes every copy of the current player's ship from the whole map (a crash may have left one where
// the player file does not look), saves, reloads the player's galaxy and returns the cell the ship
// stood in within the player's sector (a random 0..29 when it was not there).
uint8_t takeShipOffMap();
// Places the current player's ship at Position in its sector (the next sector with room when that one
// is full) and saves the galaxy; Position then names the cell the ship stands in. The player's galaxy
// and sector are written to the player file first, so a crash between the two files leaves a ship
// missing from the map (boarding places it again), never a second copy.
void putShipOnMap();
// The same, returning a refused player-file write (the ship is then not placed).
Status putShipOnMapChecked();

// The display name of an owner code; "Dead Player" for an empty name.
std::string ownerName(int code);
// How an owner's objects treat the current player.
int8_t ownerAttitude(int code);
// Whether the current player may treat the object on screen as his own.
bool controlsCurrentObject();
// Adds unless the result would reach 2,000,000,000.
void addCredits(int32_t amount, PlayerRecord& player);

}  // namespace vt
