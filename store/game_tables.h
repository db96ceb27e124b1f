// The constant tables that give the universe its vocabulary: object kinds, planet production types, ship
// classes, the 25 item kinds and the item sets each menu deals with. The index bases are part of the file
// formats: kinds, classes and item numbers are stored in the data records as they are numbered here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

// Stored as one byte in object records and map cells; a damaged file may hold any byte value.
enum class ObjectKind : uint8_t {
  None = 0,
  Ship = 1,
  Port = 2,
  Starbase = 3,
  Planet = 4,
  Mine = 5,
  Probe = 6,
  Seeker = 7,
  BlakHole = 8,
};
constexpr int kKindCount = 8;

// Stored in the Class field of a planet's record.
enum class ProductionType : uint8_t { None = 0, Military = 1, Commercial = 2, Industrial = 3 };

// Stored in the Class field of a ship's record.
enum class ShipClass : uint8_t {
  Constitution = 1,
  Explorer = 2,
  Excelsior = 3,
  Nova = 4,
  Galaxy = 5,
  Imperial = 6,
};

// Index into the Items of an object record (1 to 25).
enum class ItemKind : uint8_t {
  CrewMembers = 1,
  StormTroopers = 2,
  Guards = 3,
  Assassins = 4,
  FuelUnits = 5,
  LifeSupports = 6,
  Photons = 7,
  NuclearDevastators = 8,
  ShockWaves = 9,
  UkilmeudieDevices = 10,
  CloakingDevices = 11,
  Shields = 12,
  Credits = 13,
  SpaceCokes = 14,
  Revenue = 15,
  WarpEngines = 16,
  Phasors = 17,
  Transporters = 18,
  HyperDrives = 19,
  ConstructionKits = 20,
  SpaceMines = 21,
  ShipSeekers = 22,
  SpyProbes = 23,
  LastOneHere = 24,
  TaxRate = 25,
};
constexpr int kItemCount = 25;

// Quantities of items 1 to 25, indexed by item number; element 0 is not stored and stays 0.
using ItemArray = std::array<uint16_t, kItemCount + 1>;

constexpr int toInt(ObjectKind k) { return static_cast<int>(k); }
constexpr int toInt(ItemKind i) { return static_cast<int>(i); }

// ---- Object kinds (1..8) ----
std::string_view kindName(ObjectKind kind);     // "Ship" ... "BlakHole"; also the base name of its files
uint8_t kindIcon(ObjectKind kind);              // CP437 character of the sector display
uint8_t kindColour(ObjectKind kind);            // PC text colour
int kindPictureRow(ObjectKind kind);            // screen row of the object's picture
// The kind whose icon is the character; ObjectKind::None when none is.
ObjectKind kindOfIcon(uint8_t character);
// The surface picture of a holding (kinds 2 to 4); empty for other kinds.
std::string_view surfacePicture(ObjectKind kind);
bool isObjectRecordKind(ObjectKind kind);       // Ship, Port, Starbase, Planet (83-byte records)
bool isDeviceRecordKind(ObjectKind kind);       // Mine, Probe, Seeker (6-byte records)

// ---- Production types (0..3) and ship classes (1..6) ----
std::string_view productionTypeName(int type);  // "None", "Military", "Commercial", "Industrial"
std::string_view shipClassName(int shipClass);  // "Constitution" ... "Imperial"
uint8_t shipClassColour(int shipClass);         // class + 8
uint16_t shipClassStrength(int shipClass);      // Strength of a player's new ship of the class

// ---- Items (1..25) ----
std::string_view itemName(int item);            // item 25 is "TaxRate " with its trailing blank
uint16_t itemBasePrice(int item);
uint8_t itemColour(int item);

// ---- Item sets ----
enum class ItemSet : uint8_t {
  OnBoardInventory,
  StatusItems,
  PortGoods,
  TransporterGoodsA,
  TransporterGoodsB,
  StarbaseGoods,
  MilitaryOutput,
  CommercialOutput,
  IndustrialOutput,
  SingleUnitItems,
  UsableItems,
  SecuredInventory,
};
bool inItemSet(ItemSet set, int item);
// The members of a set in increasing order.
std::array<bool, kItemCount + 1> itemSetMembers(ItemSet set);
// True when some item of the set has a non-zero quantity.
bool hasAnyItemOf(const ItemArray& items, ItemSet set);

}  // namespace vt
