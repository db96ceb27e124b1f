// The records of the universe's objects and their exact byte layouts: the 83-byte ObjectRecord of a ship,
// port, starbase or planet, the 6-byte DeviceRecord of a mine, probe or seeker, and the OwnerCode byte
// that names who holds an object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pstring.h"
#include "store/game_tables.h"

namespace vt {

// Who holds an object: 0 nobody known, 1..100 a player, -11..-110 a Prime Objective held by player
// -code-10, -7 an unheld Prime Objective, -1..-6 the computer races; anything else is unclaimed.
using OwnerCode = int8_t;

namespace owner {
constexpr OwnerCode kUnknown = 0;
constexpr OwnerCode kVulcans = -1;
constexpr OwnerCode kFederation = -2;
constexpr OwnerCode kKlingons = -3;
constexpr OwnerCode kRomulans = -4;
constexpr OwnerCode kFerrengi = -5;
constexpr OwnerCode kCardassians = -6;
constexpr OwnerCode kUnheldObjective = -7;
// The code of a Prime Objective held by player n (1..100).
constexpr OwnerCode objectiveHeldBy(int player) { return static_cast<OwnerCode>(-player - 10); }
}  // namespace owner

// The holder's player number: a code below -9 maps to -code-10, every other code stays as it is.
int decodeOwner(int owner);

struct ObjectRecord {
  static constexpr std::size_t kSize = 83;
  PString<25> Name;
  uint16_t RecordNo = 0;  // own number in its .dta; 0 = never numbered
  OwnerCode Owner = 0;
  uint8_t Alliance = 0;   // 1..20, 0 for none
  uint8_t Class = 0;      // ShipClass, ProductionType, or 1 for a maintenance-placed port/starbase
  uint16_t Strength = 0;
  ItemArray Items{};      // Items[1..25]; item i at offset 31 + 2*i

  uint16_t item(ItemKind i) const { return Items[toInt(i)]; }
  uint16_t& item(ItemKind i) { return Items[toInt(i)]; }
  friend bool operator==(const ObjectRecord&, const ObjectRecord&) = default;
};

struct DeviceRecord {
  static constexpr std::size_t kSize = 6;
  uint16_t RecordNo = 0;
  OwnerCode Owner = 0;
  uint8_t Alliance = 0;
  uint8_t Strength = 0;
  uint8_t Mark = 0;  // 1 launched by a player, 1..4 placed by the maintenance run
  friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

void encodeObjectRecord(const ObjectRecord& r, uint8_t* out);  // kSize bytes
ObjectRecord decodeObjectRecord(const uint8_t* in);
void encodeDeviceRecord(const DeviceRecord& r, uint8_t* out);  // kSize bytes
DeviceRecord decodeDeviceRecord(const uint8_t* in);

// Size of one record of the kind in its .dta; 0 for kinds without a file.
std::size_t recordSize(ObjectKind kind);

// The production rate of a holding in percent.
int32_t productionRate(const ObjectRecord& r);

}  // namespace vt
