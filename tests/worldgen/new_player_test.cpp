// A new universe as the game's own store operations see it: a newcomer gets the next ship number, lands
// in a free cell of a home sector, and finds what the map promises in the records.
#include <gtest/gtest.h>

#include <sstream>

#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/test_env.h"
#include "worldgen/command.h"
#include "worldgen/tuning.h"
#include "worldgen/universe_reader.h"

namespace vt::worldgen {
namespace {

TEST(NewUniverseInTheGame, NewcomersLandAmongObjectsTheStoreCanRead) {
  testing::TestEnv t;
  Options o;
  o.seed = 31;
  std::ostringstream out, err;
  ASSERT_EQ(runWorldgen(o, out, err), kExitOk) << err.str();
  Universe u;
  ASSERT_TRUE(readUniverse(&u).ok());
  const uint16_t ships = static_cast<uint16_t>(u.count(ObjectKind::Ship));

  resetStoreState();
  EXPECT_FALSE(loadPlayers());  // the reset left no player file: a fresh one is made
  int sectorsWithCompany = 0;
  for (int n = 1; n <= 20; ++n) {
    StoreState& st = storeState();
    resetPlayerRecord(st.player);
    st.player.PlayerNo = n;
    ASSERT_GE(st.player.Galaxy, 1);
    ASSERT_LE(st.player.Galaxy, kHomeGalaxies);
    ASSERT_LE(st.player.Sector, kHomeSectors);
    st.ship = ObjectRecord{};
    st.ship.Name = "Newcomer";
    giveNewShip(false, st.player);
    EXPECT_EQ(st.player.ShipNo, ships + n);
    readGalaxy(st.player.Galaxy, st.galaxy);
    GalaxyCells before = st.galaxy.cells;
    putShipOnMap();
    readGalaxy(st.player.Galaxy, st.galaxy);
    int changed = 0;
    for (int i = 0; i < kCellsPerGalaxy; ++i) changed += !(st.galaxy.cells[i] == before[i]);
    EXPECT_EQ(changed, 1) << "the ship took an empty cell and nothing else moved";
    EXPECT_EQ(findCell(st.player.Sector, ObjectKind::Ship, st.player.ShipNo, st.galaxy), st.Position);

    // What stands in the sector and the two beside it reads back as the map says.
    int objects = 0;
    for (int s = std::max(1, st.player.Sector - 1); s <= std::min(kSectors, st.player.Sector + 1); ++s)
      for (int c = 1; c <= kCellsPerSector; ++c) {
        const MapCell& m = st.galaxy.at(s, c);
        if (m.RecordNo == 0 || toInt(m.Kind) > 7 || (m.Kind == ObjectKind::Ship && m.RecordNo > ships)) continue;
        ++objects;
        loadCurrentObject(m.RecordNo, m.Kind);
        int owner = toInt(m.Kind) <= 4 ? st.object.Owner : st.device.Owner;
        int recNo = toInt(m.Kind) <= 4 ? st.object.RecordNo : st.device.RecordNo;
        EXPECT_EQ(owner, m.Owner);
        EXPECT_EQ(recNo, m.RecordNo);
      }
    sectorsWithCompany += objects > 0;
  }
  EXPECT_GE(sectorsWithCompany, 16);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Planet), u.count(ObjectKind::Planet) + 1);
}

}  // namespace
}  // namespace vt::worldgen
