/*
 * Converts object and device records between their structs and fixed byte layouts, and computes a
 * holding's production rate. Each encoder and its decoder must keep the same offsets, and
 * recordSize is the stride by which the store finds a record.
 */
#include "store/object_record.h"

#include <algorithm>

#include "platform/bytes.h"

namespace vt {

// For example -11 gives player 1 and -110 gives 100, while -7 stays -7.
int decodeOwner(int owner) { return owner < -9 ? -owner - 10 : owner; }

void encodeObjectRecord(const ObjectRecord& r, uint8_t* out) {
  r.Name.encode(out);
  putU16(out + 26, r.RecordNo);
  putI8(out + 28, r.Owner);
  putU8(out + 29, r.Alliance);
  putU8(out + 30, r.Class);
  putU16(out + 31, r.Strength);
  // Items count from 1: item 1 lands at 33, right after Strength, and item 25 fills bytes 81 and
  // 82, the record's last.
  for (int i = 1; i <= kItemCount; ++i) putU16(out + 31 + 2 * i, r.Items[i]);
}

ObjectRecord decodeObjectRecord(const uint8_t* in) {
  ObjectRecord r;
  r.Name.decode(in);
  r.RecordNo = getU16(in + 26);
  r.Owner = getI8(in + 28);
  r.Alliance = getU8(in + 29);
  r.Class = getU8(in + 30);
  r.Strength = getU16(in + 31);
  for (int i = 1; i <= kItemCount; ++i) r.Items[i] = getU16(in + 31 + 2 * i);
  return r;
}

void encodeDeviceRecord(const DeviceRecord& r, uint8_t* out) {
  putU16(out, r.RecordNo);
  putI8(out + 2, r.Owner);
  putU8(out + 3, r.Alliance);
  putU8(out + 4, r.Strength);
  putU8(out + 5, r.Mark);
}

DeviceRecord decodeDeviceRecord(const uint8_t* in) {
  DeviceRecord r;
  r.RecordNo = getU16(in);
  r.Owner = getI8(in + 2);
  r.Alliance = getU8(in + 3);
  r.Strength = getU8(in + 4);
  r.Mark = getU8(in + 5);
  return r;
}

std::size_t recordSize(ObjectKind kind) {
  if (isObjectRecordKind(kind)) return ObjectRecord::kSize;
  if (isDeviceRecordKind(kind)) return DeviceRecord::kSize;
  return 0;
}

int32_t productionRate(const ObjectRecord& r) {
  // Crew and guards are summed in 16 bits, as the rate has always been computed.
  uint16_t people = static_cast<uint16_t>(r.item(ItemKind::CrewMembers) + r.item(ItemKind::Guards));
  // Each division truncates by itself: strength 6000, 250 SpaceCokes, 1234 people and 999
  // LifeSupports give 5000 + 25 + 12 + 0 = 5037.
  return std::min<int32_t>(r.Strength, 5000) + r.item(ItemKind::SpaceCokes) / 10 + people / 100 +
         r.item(ItemKind::LifeSupports) / 1000;
}

}  // namespace vt
