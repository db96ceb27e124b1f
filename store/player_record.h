// The 93-byte record of one of the 100 player slots, and the 9300-byte player table.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pstring.h"

namespace vt {

struct PlayerRecord {
  static constexpr std::size_t kSize = 93;
  int32_t PlayerNo = 0;     // slot 1..100; 0 = free slot. Its low byte is the player's OwnerCode
  PString<25> UserName;     // the login key, as the BBS reports it
  PString<25> Alias;        // the name shown in the game
  int32_t ShipNo = 0;       // Ship record number; 0 = no ship
  int32_t Galaxy = 0;       // 1..100
  int8_t Sector = 0;        // 1..50
  double Credits = 0.0;     // 6-byte real on disk
  int32_t Experience = 0;
  int32_t Alignment = 0;
  uint8_t Alliance = 0;     // 1..20, 0 for none
  uint8_t Cloaked = 0;
  char Heading = '6';       // keypad digit
  uint16_t LossCode = 0;
  PString<8> LastPlayed;    // MM/DD/YY

  friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

void encodePlayerRecord(const PlayerRecord& r, uint8_t* out);  // kSize bytes
PlayerRecord decodePlayerRecord(const uint8_t* in);

constexpr int kPlayerSlots = 100;
constexpr std::size_t kPlayerFileSize = kPlayerSlots * PlayerRecord::kSize;  // 9300

// Slots 1..100; element 0 is not stored.
using PlayerTable = std::array<PlayerRecord, kPlayerSlots + 1>;

void encodePlayerTable(const PlayerTable& t, uint8_t* out);  // kPlayerFileSize bytes
// Decodes `size` bytes; slots the bytes do not reach are left as they are in `t`.
void decodePlayerTable(const uint8_t* in, std::size_t size, PlayerTable& t);

}  // namespace vt
