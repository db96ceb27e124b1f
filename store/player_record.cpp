/*
 * Converts player records between memory and their fixed 93-byte layout, one at a time or as the
 * whole table. Encoder and decoder spell out the same byte offsets, so a change to one must be
 * made in the other.
 */
#include "store/player_record.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/real6.h"

namespace vt {

void encodePlayerRecord(const PlayerRecord& r, uint8_t* out) {
  putI32(out, r.PlayerNo);
  // A PString<25> spans 26 bytes here, from 4 to 30.
  r.UserName.encode(out + 4);
  r.Alias.encode(out + 30);
  putI32(out + 56, r.ShipNo);
  putI32(out + 60, r.Galaxy);
  putI8(out + 64, r.Sector);
  encodeReal6(r.Credits, out + 65);
  putI32(out + 71, r.Experience);
  putI32(out + 75, r.Alignment);
  putU8(out + 79, r.Alliance);
  putU8(out + 80, r.Cloaked);
  putU8(out + 81, static_cast<uint8_t>(r.Heading));
  putU16(out + 82, r.LossCode);
  r.LastPlayed.encode(out + 84);
}

PlayerRecord decodePlayerRecord(const uint8_t* in) {
  PlayerRecord r;
  r.PlayerNo = getI32(in);
  r.UserName.decode(in + 4);
  r.Alias.decode(in + 30);
  r.ShipNo = getI32(in + 56);
  r.Galaxy = getI32(in + 60);
  r.Sector = getI8(in + 64);
  r.Credits = decodeReal6(in + 65);
  r.Experience = getI32(in + 71);
  r.Alignment = getI32(in + 75);
  r.Alliance = getU8(in + 79);
  r.Cloaked = getU8(in + 80);
  r.Heading = static_cast<char>(getU8(in + 81));
  r.LossCode = getU16(in + 82);
  r.LastPlayed.decode(in + 84);
  return r;
}

void encodePlayerTable(const PlayerTable& t, uint8_t* out) {
  // Element 0 is skipped: slot 1 starts at byte 0, slot 100 at 9207.
  for (int n = 1; n <= kPlayerSlots; ++n) encodePlayerRecord(t[n], out + (n - 1) * PlayerRecord::kSize);
}

void decodePlayerTable(const uint8_t* in, std::size_t size, PlayerTable& t) {
  for (int n = 1; n <= kPlayerSlots; ++n) {
    std::size_t at = (n - 1) * PlayerRecord::kSize;
    // Stops at a partial record: 200 bytes fill slots 1 and 2, as slot 3 would need 279.
    if (at + PlayerRecord::kSize > size) break;
    t[n] = decodePlayerRecord(in + at);
  }
}

}  // namespace vt
