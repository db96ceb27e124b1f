// The player file: Player.dta (100 slots of 93 bytes, read and written whole) and Player.cnt (the count),
// and the operations that need the table as a whole. Saves merge with what other nodes saved meanwhile,
// slot by slot and field by field (store_merge.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/player_record.h"

namespace vt {

// Reads Player.dta and Player.cnt into the run state; false when the player file did not exist and a
// fresh one was made.
bool loadPlayers();
// Removes at most one inactive player, then writes Player.dta and Player.cnt, merged.
void purgeAndSavePlayers();
// Stores the current player and writes the table merged with the file, without the purge of an
// inactive player: for changes other nodes must see at once (a ship destroyed, a death). The current
// player then holds the merged slot.
void savePlayersNow();
// The same for a trade: it reaches the file at once instead of at the end of the visit. Nothing for a
// caller without a slot.
void saveCurrentPlayerNow();
// Makes the slot with exactly this user name the current player and loads its ship.
bool findPlayerByUserName(std::string_view name);
// The first free slot (free in this run's table and on disk), 0 when all 100 are taken.
uint8_t findFreeSlot();
// Copies the current player into its slot when PlayerNo > 0. A newly seated player is written to the
// file at once, so no other node can seat a stranger in the same slot; when another node took the slot
// meanwhile, the player moves to the next free slot (PlayerNo and the ship's Owner follow). Returns false
// when the game filled up meanwhile and the player could not be seated.
bool storeCurrentPlayer();
// The fresh-slot values (and a random Position for the current player).
void resetPlayerRecord(PlayerRecord& record);
// More than three months between the date's month and this month, counting around the year end.
bool isStale(std::string_view date, int thisMonth);

// Allocates, fills and writes a new Ship record for the player (the current ship's Name is kept).
void giveNewShip(bool justDied, PlayerRecord& player);
// Removes the current player's ship from its map cell, saves the galaxy and returns the cell (a random
// 0..29 when the ship was not on the map).
uint8_t takeShipOffMap();
// Places the current player's ship at Position in its sector and saves the galaxy; Position then names
// the cell the ship stands in.
void putShipOnMap();

// The display name of an owner code; "Dead Player" for an empty name.
std::string ownerName(int code);
// How an owner's objects treat the current player.
int8_t ownerAttitude(int code);
// Whether the current player may treat the object on screen as his own.
bool controlsCurrentObject();
// Adds unless the result would reach 2,000,000,000.
void addCredits(int32_t amount, PlayerRecord& player);

}  // namespace vt
