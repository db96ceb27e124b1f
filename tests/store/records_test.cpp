// Byte layouts of the universe's records and the constant tables.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bytes.h"
#include "store/galaxy_map.h"
#include "store/game_tables.h"
#include "store/object_record.h"
#include "store/player_record.h"

namespace vt {
namespace {

TEST(ObjectRecordCodec, FieldsLandAtTheirOffsets) {
  ObjectRecord r;
  r.Name = "Enterprise";
  r.RecordNo = 0x1234;
  r.Owner = -17;
  r.Alliance = 3;
  r.Class = 6;
  r.Strength = 10000;
  for (int i = 1; i <= kItemCount; ++i) r.Items[i] = static_cast<uint16_t>(1000 + i);
  // The 0xEE fill makes sure a zero at byte 11 was written by the encoder and was not just left
  // over from a cleared buffer.
  std::vector<uint8_t> b(ObjectRecord::kSize, 0xEE);
  encodeObjectRecord(r, b.data());
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 11), "Enterprise");
  EXPECT_EQ(b[11], 0);  // bytes past the length are zero
  EXPECT_EQ(getU16(&b[26]), 0x1234);
  EXPECT_EQ(b[28], 239);  // -17 as a byte
  EXPECT_EQ(b[29], 3);
  EXPECT_EQ(b[30], 6);
  EXPECT_EQ(getU16(&b[31]), 10000);
  // The items are 16-bit words behind the strength at 31: item 1 sits at 33 and item 25 at 81, so
  // the record ends after byte 82.
  for (int i = 1; i <= kItemCount; ++i) EXPECT_EQ(getU16(&b[31 + 2 * i]), 1000 + i) << i;
  EXPECT_EQ(getU16(&b[81]), 1025);  // item 25 ends the record
  EXPECT_EQ(decodeObjectRecord(b.data()), r);
}

TEST(DeviceRecordCodec, SixBytes) {
  DeviceRecord d{.RecordNo = 513, .Owner = -1, .Alliance = 20, .Strength = 99, .Mark = 4};
  uint8_t b[DeviceRecord::kSize];
  encodeDeviceRecord(d, b);
  // Numbers are stored low byte first: 513 = 2 * 256 + 1 gives 1, 2. The owner -1 becomes 255.
  const uint8_t want[] = {1, 2, 255, 20, 99, 4};
  EXPECT_EQ(std::vector<uint8_t>(b, b + 6), std::vector<uint8_t>(want, want + 6));
  EXPECT_EQ(decodeDeviceRecord(b), d);
}

TEST(PlayerRecordCodec, FieldsLandAtTheirOffsets) {
  PlayerRecord p;
  p.PlayerNo = 7;
  p.UserName = "John Smith";
  p.Alias = "Jack";
  p.ShipNo = 42;
  p.Galaxy = 99;
  p.Sector = 45;
  p.Credits = 10000.0;
  p.Experience = -5;
  p.Alignment = 27;
  p.Alliance = 2;
  p.Cloaked = 1;
  p.Heading = '6';
  p.LossCode = 1007;
  p.LastPlayed = "12/16/26";
  std::vector<uint8_t> b(PlayerRecord::kSize);
  encodePlayerRecord(p, b.data());
  EXPECT_EQ(getI32(&b[0]), 7);
  EXPECT_EQ(b[4], 10);
  // Each name field takes 26 bytes, a length byte and up to 25 characters, so the alias starts at
  // 4 + 26 = 30 and the ship number at 56.
  EXPECT_EQ(b[30], 4);
  EXPECT_EQ(getI32(&b[56]), 42);
  EXPECT_EQ(getI32(&b[60]), 99);
  EXPECT_EQ(b[64], 45);
  // 10000.0 = 1.220703125 * 2^13: exponent 13 + 129 = 142.
  EXPECT_EQ(b[65], 142);
  // Credits fill the six bytes 65 to 70, which is why the experience starts at 71, an offset that
  // is not a multiple of four.
  EXPECT_EQ(getI32(&b[71]), -5);
  EXPECT_EQ(getI32(&b[75]), 27);
  EXPECT_EQ(b[79], 2);
  EXPECT_EQ(b[80], 1);
  EXPECT_EQ(b[81], '6');
  EXPECT_EQ(getU16(&b[82]), 1007);
  EXPECT_EQ(b[84], 8);
  // Comparing up to the end of the buffer also pins the record size: 85 + 8 characters = 93 bytes.
  EXPECT_EQ(std::string(b.begin() + 85, b.end()), "12/16/26");
  EXPECT_EQ(decodePlayerRecord(b.data()), p);
}

TEST(PlayerTableCodec, ShortInputLeavesUnreachedSlots) {
  PlayerTable t{};
  t[1].PlayerNo = 1;
  t[100].PlayerNo = 100;
  std::vector<uint8_t> b(kPlayerFileSize);
  encodePlayerTable(t, b.data());
  // Slots count from 1 and take 93 bytes each, so slot n starts at (n - 1) * 93, which is 9207 for
  // slot 100.
  EXPECT_EQ(getI32(&b[99 * 93]), 100);
  PlayerTable back{};
  back[2].Alias = "kept";
  // The alias of slot 2 lies 30 bytes into its record, beyond the 7 bytes given. Its preset text
  // must survive, so the decoder may not clear the slots it cannot fill.
  decodePlayerTable(b.data(), 100, back);  // one slot and 7 bytes of the next
  EXPECT_EQ(back[1].PlayerNo, 1);
  EXPECT_EQ(back[2].Alias, "kept");
}

TEST(MapCellCodec, FiveBytesAndBlockLayout) {
  GalaxyMap m;
  m.at(2, 3) = MapCell{.RecordNo = 300, .Kind = ObjectKind::Planet, .Cloaked = 1, .Owner = -7};
  std::vector<uint8_t> b(kGalaxyBlockSize);
  encodeGalaxyCells(m.cells, b.data());
  // Both coordinates count from 1. The first picks a run of 48 cells (240 bytes), the second a
  // cell of 5 bytes, so (2, 3) starts at 240 + 10 = 250.
  std::size_t at = 1 * 240 + 2 * 5;
  // 300 = 256 + 44 is stored as 44, 1; then come the kind 4, the cloak flag and the owner -7 as
  // 249.
  const uint8_t want[] = {44, 1, 4, 1, 249};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + 5), std::vector<uint8_t>(want, want + 5));
  GalaxyCells back{};
  decodeGalaxyCells(b.data(), b.size(), back);
  EXPECT_EQ(back, m.cells);
  EXPECT_EQ(kGalaxyBlockSize, 12000u);
}

TEST(OwnerCode, DecodesHeldObjectivesToTheirHolder) {
  // Held objectives are coded as -10 minus the holder, so -17 gives 7 and -110 gives 100. A code
  // such as -7 is above that range and comes back unchanged.
  EXPECT_EQ(decodeOwner(-17), 7);
  EXPECT_EQ(decodeOwner(-110), 100);
  EXPECT_EQ(decodeOwner(-10), 0);
  EXPECT_EQ(decodeOwner(-7), -7);
  EXPECT_EQ(decodeOwner(7), 7);
  EXPECT_EQ(owner::objectiveHeldBy(7), -17);
}

TEST(ProductionRate, Formula) {
  ObjectRecord r;
  r.Strength = 300;
  r.item(ItemKind::SpaceCokes) = 15;
  r.item(ItemKind::CrewMembers) = 120;
  r.item(ItemKind::Guards) = 90;
  r.item(ItemKind::LifeSupports) = 1000;
  // The strength counts in full here, 300, and the goods add 4. Crew and guards are summed first:
  // 120 + 90 = 210 gives 2 of those.
  EXPECT_EQ(productionRate(r), 304);
  r.Strength = 60000;
  // A strength of 60000 adds no more than 5000, while the goods still add the same 4 on top.
  EXPECT_EQ(productionRate(r), 5000 + 1 + 2 + 1);
  // Crew and guards wrap in 16 bits before the division.
  r.item(ItemKind::CrewMembers) = 65000;
  r.item(ItemKind::Guards) = 1000;
  // 65000 + 1000 = 66000 wraps to 464, which gives 4. A sum kept in a wider type would give 660
  // and change the rate.
  EXPECT_EQ(productionRate(r), 5000 + 1 + 4 + 1);
}

TEST(GameTables, KindsAndIcons) {
  EXPECT_EQ(kindName(ObjectKind::BlakHole), "BlakHole");
  EXPECT_EQ(kindIcon(ObjectKind::Starbase), '%');
  EXPECT_EQ(kindPictureRow(ObjectKind::Planet), 4);
  EXPECT_EQ(kindOfIcon(32), ObjectKind::BlakHole);
  EXPECT_EQ(kindOfIcon('A'), ObjectKind::None);
  // The way back from icon to kind works only while the seven icons all differ, so a changed icon
  // must not repeat another one.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(kindOfIcon(kindIcon(static_cast<ObjectKind>(k))), static_cast<ObjectKind>(k));
  EXPECT_EQ(surfacePicture(ObjectKind::Starbase), "StrbSurf.ans");
}

TEST(GameTables, ItemsClassesAndTypes) {
  // The trailing blank belongs to the name; trimming the table entry would break this exact
  // comparison.
  EXPECT_EQ(itemName(25), "TaxRate ");
  EXPECT_EQ(itemName(10), "Ukilmeudie Devices");
  EXPECT_EQ(itemBasePrice(22), 13000);
  EXPECT_EQ(itemColour(11), 13);
  EXPECT_EQ(shipClassName(6), "Imperial");
  EXPECT_EQ(shipClassColour(4), 12);
  EXPECT_EQ(shipClassStrength(5), 3000);
  EXPECT_EQ(productionTypeName(0), "None");
  EXPECT_EQ(productionTypeName(3), "Industrial");
}

TEST(GameTables, ItemSets) {
  struct Case {
    ItemSet set;
    // Members must be listed in ascending order, because the loop below collects them that way and
    // vectors compare element by element.
    std::vector<int> members;
  };
  const Case cases[] = {
      {ItemSet::OnBoardInventory, {1, 2, 3, 4, 8, 9, 10, 11, 13, 14, 20, 21, 22, 23}},
      {ItemSet::StatusItems, {5, 6, 7, 12, 19}},
      {ItemSet::PortGoods, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19}},
      {ItemSet::TransporterGoodsA, {5, 6, 7, 14, 19}},
      {ItemSet::TransporterGoodsB, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23}},
      {ItemSet::StarbaseGoods, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 19, 21}},
      {ItemSet::MilitaryOutput, {2, 3, 7, 8, 12, 21}},
      {ItemSet::CommercialOutput, {1, 2, 5, 6, 10, 11, 19, 23}},
      {ItemSet::IndustrialOutput, {2, 4, 5, 9, 12, 14, 22}},
      {ItemSet::SingleUnitItems, {4, 7, 8, 9, 10, 11, 21, 22, 23}},
      {ItemSet::UsableItems, {4, 8, 10, 11, 14, 20}},
      {ItemSet::SecuredInventory, {1, 2, 3, 4, 8, 9, 10, 11, 13, 14, 20, 21, 22, 23}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    // The loop runs one past each end of the valid numbers 1 to 25, so a set that accepted 0 or 26
    // would show up as an extra member.
    for (int i = 0; i <= 26; ++i)
      if (inItemSet(c.set, i)) got.push_back(i);
    EXPECT_EQ(got, c.members) << static_cast<int>(c.set);
  }
  ItemArray items{};
  EXPECT_FALSE(hasAnyItemOf(items, ItemSet::UsableItems));
  // Item 13 can be in the on-board inventory but is not in the usable set, so five of it change
  // nothing, while a single item 20 does.
  items[13] = 5;
  EXPECT_FALSE(hasAnyItemOf(items, ItemSet::UsableItems));
  items[20] = 1;
  EXPECT_TRUE(hasAnyItemOf(items, ItemSet::UsableItems));
}

}  // namespace
}  // namespace vt
