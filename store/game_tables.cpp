/*
 * Answers lookups about object kinds, items, item sets, production types and ship classes from
 * constant tables indexed by the stored numbers. Row 0 of the kind and item tables is blank, and
 * kindInfo and itemInfo send out-of-range numbers there, so the accessors built on them need no
 * checks of their own. The item sets are arrays of flags, one flag per item number, built at
 * compile time. Nothing here changes at run time, so the calls may come in any order.
 */
#include "store/game_tables.h"

#include <initializer_list>

namespace vt {

namespace {

struct KindInfo {
  std::string_view name;
  uint8_t icon;
  uint8_t colour;
  int pictureRow;
};

// Rows follow the numeric values of ObjectKind, because kindInfo uses the value as the index. The
// icons must stay distinct, since kindOfIcon returns the first match; the last row uses 32, so a
// blank character maps to BlakHole and not to None.
constexpr KindInfo kKinds[kKindCount + 1] = {
    {"", 0, 0, 0},
    {"Ship", 28, 15, 6},
    {"Port", 246, 10, 6},
    {"Starbase", 37, 11, 6},
    {"Planet", 236, 9, 4},
    {"Mine", 249, 14, 6},
    {"Probe", 253, 13, 6},
    {"Seeker", 29, 7, 6},
    {"BlakHole", 32, 8, 6},
};

const KindInfo& kindInfo(ObjectKind kind) {
  int k = toInt(kind);
  // A damaged byte such as 200 lands on row 0 and yields an empty name and zeros instead of a read
  // past the table.
  return kKinds[(k >= 1 && k <= kKindCount) ? k : 0];
}

struct ItemInfo {
  std::string_view name;
  uint16_t price;
  uint8_t colour;
};

// Row n describes item n. A row left out at the end would compile and read as an empty name with
// price 0, so kItemCount and the rows must change together.
constexpr ItemInfo kItems[kItemCount + 1] = {
    {"", 0, 0},
    {"Crew Members", 10, 7},
    {"Storm-Troopers", 50, 7},
    {"Guards", 55, 7},
    {"Assassins", 1550, 7},
    {"Fuel Units", 5, 10},
    {"Life Supports", 25, 10},
    {"Photons", 2000, 10},
    {"Nuclear Devastators", 4000, 12},
    {"ShockWaves", 5000, 12},
    {"Ukilmeudie Devices", 5000, 12},
    {"Cloaking Devices", 1000, 13},
    {"Shields", 50, 11},
    {"Credits", 1, 10},
    {"Space Cokes", 5, 11},
    {"Revenue", 1, 10},
    {"Warp Engines", 5000, 14},
    {"Phasors", 7000, 14},
    {"Transporters", 9000, 14},
    {"Hyper-Drives", 500, 10},
    {"Construction Kits", 7000, 11},
    {"Space Mines", 9000, 12},
    {"Ship Seekers", 13000, 12},
    {"Spy Probes", 4000, 12},
    {"LastOneHere", 1, 9},
    {"TaxRate ", 1, 9},
};

const ItemInfo& itemInfo(int item) { return kItems[(item >= 1 && item <= kItemCount) ? item : 0]; }

using Members = std::array<bool, kItemCount + 1>;

// An item number above kItemCount fails the build, because kSets is evaluated at compile time.
constexpr Members members(std::initializer_list<int> items) {
  Members m{};
  for (int i : items) m[i] = true;
  return m;
}
// Both ends are included: range(1, 14, {19}) sets items 1 to 14 and 19.
constexpr Members range(int from, int to, std::initializer_list<int> more = {}) {
  Members m{};
  for (int i = from; i <= to; ++i) m[i] = true;
  for (int i : more) m[i] = true;
  return m;
}

// Rows must stay in the order of the ItemSet enumerators, whose value is the index: PortGoods is 2
// and picks the third row. The lookups don't check the set, so a new enumerator needs a row here.
constexpr Members kSets[] = {
    members({1, 2, 3, 4, 8, 9, 10, 11, 13, 14, 20, 21, 22, 23}),  // on-board inventory
    members({5, 6, 7, 12, 19}),                                   // status items
    range(1, 14, {19}),                                           // port goods
    members({5, 6, 7, 14, 19}),                                   // transporter goods A
    range(1, 14, {19, 20, 21, 22, 23}),                           // transporter goods B
    members({1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 19, 21}),       // starbase goods
    members({2, 3, 7, 8, 12, 21}),                                // Military output
    members({1, 2, 5, 6, 10, 11, 19, 23}),                        // Commercial output
    members({2, 4, 5, 9, 12, 14, 22}),                            // Industrial output
    members({4, 7, 8, 9, 10, 11, 21, 22, 23}),                    // single-unit items
    members({4, 8, 10, 11, 14, 20}),                              // usable items
    members({1, 2, 3, 4, 8, 9, 10, 11, 13, 14, 20, 21, 22, 23}),  // secured inventory
};

constexpr std::string_view kProductionNames[] = {"None", "Military", "Commercial", "Industrial"};
constexpr std::string_view kClassNames[] = {"", "Constitution", "Explorer", "Excelsior", "Nova", "Galaxy", "Imperial"};
constexpr uint16_t kClassStrength[] = {0, 100, 500, 1000, 1500, 3000, 10000};

}  // namespace

std::string_view kindName(ObjectKind kind) { return kindInfo(kind).name; }
uint8_t kindIcon(ObjectKind kind) { return kindInfo(kind).icon; }
uint8_t kindColour(ObjectKind kind) { return kindInfo(kind).colour; }
int kindPictureRow(ObjectKind kind) { return kindInfo(kind).pictureRow; }

ObjectKind kindOfIcon(uint8_t character) {
  for (int k = 1; k <= kKindCount; ++k)
    if (kKinds[k].icon == character) return static_cast<ObjectKind>(k);
  return ObjectKind::None;
}

std::string_view surfacePicture(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Port: return "prtSurf.ans";
    case ObjectKind::Starbase: return "StrbSurf.ans";
    case ObjectKind::Planet: return "PlnSurf.ans";
    default: return "";
  }
}

// Together these two tests cover kinds 1 to 7; None and BlakHole belong to neither group.
bool isObjectRecordKind(ObjectKind kind) { return toInt(kind) >= 1 && toInt(kind) <= 4; }
bool isDeviceRecordKind(ObjectKind kind) { return toInt(kind) >= 5 && toInt(kind) <= 7; }

std::string_view productionTypeName(int type) { return (type >= 0 && type <= 3) ? kProductionNames[type] : ""; }
std::string_view shipClassName(int shipClass) { return (shipClass >= 1 && shipClass <= 6) ? kClassNames[shipClass] : ""; }
// Class 1 gives 9 and class 6 gives 14; other numbers are shifted the same way, with no default.
uint8_t shipClassColour(int shipClass) { return static_cast<uint8_t>(shipClass + 8); }
uint16_t shipClassStrength(int shipClass) { return (shipClass >= 1 && shipClass <= 6) ? kClassStrength[shipClass] : 0; }

std::string_view itemName(int item) { return itemInfo(item).name; }
uint16_t itemBasePrice(int item) { return itemInfo(item).price; }
uint8_t itemColour(int item) { return itemInfo(item).colour; }

// Returns flags, not a list of numbers: element n tells whether item n belongs to the set.
std::array<bool, kItemCount + 1> itemSetMembers(ItemSet set) { return kSets[static_cast<int>(set)]; }

bool inItemSet(ItemSet set, int item) {
  // The range test has to come first, as it keeps a bad item number from indexing the row.
  return item >= 1 && item <= kItemCount && kSets[static_cast<int>(set)][item];
}

bool hasAnyItemOf(const ItemArray& items, ItemSet set) {
  for (int i = 1; i <= kItemCount; ++i)
    if (kSets[static_cast<int>(set)][i] && items[i] != 0) return true;
  return false;
}

}  // namespace vt
