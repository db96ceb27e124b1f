// The galaxy map: placement and search in memory, Galaxy.dta blocks, names, the sweeps, and the merge
// of a galaxy another node changed meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_merge.h"
#include "store/store_report.h"
#include "store/store_state.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::TestEnv;

// Holds the lines sent to the local message sink. It stands at namespace scope so that the plain
// function capture can reach it, and since it outlives each test, SetUp empties it.
std::vector<std::string> g_lines;
void capture(std::string_view l) { g_lines.emplace_back(l); }

// env is built before SetUp runs and goes after TearDown, so each test starts with its own files
// and with the shared store state reset.
class Galaxy : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStoreState();
    g_lines.clear();
    setLocalMessageSink(capture);
  }
  void TearDown() override { setLocalMessageSink(nullptr); }
  // readGalaxy and writeGalaxy do nothing while Galaxy.dta is missing, so a test that expects its
  // changes on disk calls this first.
  void makeUniverse() { env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0')); }
  TestEnv env;
};

// Cloaked is left at 0; a test that needs a cloaked cell spells out the whole MapCell.
MapCell cell(ObjectKind k, uint16_t n, OwnerCode o = 0) { return MapCell{n, k, 0, o}; }

// The search begins at the wanted cell and goes round within the sector. With cell 48 of sector 3
// taken, the ship lands in cell 1 of the same sector, not in sector 4, and the cell number is the
// answer.
TEST_F(Galaxy, PlacementWrapsWithinTheSector) {
  GalaxyMap m;
  m.at(3, 48) = cell(ObjectKind::Planet, 9);
  EXPECT_EQ(placeInMap(ObjectKind::Ship, 4, 1, 2, 3, 48, m), 1);
  EXPECT_EQ(m.at(3, 1), (MapCell{4, ObjectKind::Ship, 1, 2}));
  // Kind 0 with a number counts as empty and is overwritten.
  m.at(3, 5) = MapCell{77, ObjectKind::None, 0, 0};
  EXPECT_EQ(placeInMap(ObjectKind::Mine, 8, 0, 2, 3, 5, m), 5);
  EXPECT_EQ(m.at(3, 5).RecordNo, 8);
}

// Sectors run from 1 to 50 and cells from 1 to 48; an answer of 0 means that nothing was placed.
TEST_F(Galaxy, PlacementOutsideTheRulesStaysInTheSector) {
  GalaxyMap m;
  GalaxyMap before = m;
  EXPECT_EQ(placeInMap(ObjectKind::Ship, 4, 0, 2, 3, 0, m), 1);   // cell 0 starts at cell 1
  EXPECT_EQ(placeInMap(ObjectKind::Ship, 5, 0, 2, 51, 1, m), 0);  // no such sector: nothing
  for (int c = 1; c <= 48; ++c) m.at(7, c) = cell(ObjectKind::Planet, static_cast<uint16_t>(c));
  GalaxyMap full = m;
  EXPECT_EQ(placeInMap(ObjectKind::Ship, 6, 0, 2, 7, 10, m), 0);  // full: nothing is overwritten
  EXPECT_EQ(m.cells, full.cells);
  // Sectors 3 and 7 were filled on purpose. The others must equal the fresh map, which shows that
  // neither sector 51 nor the full sector spilled into another.
  for (int s = 1; s <= 50; ++s)
    if (s != 3 && s != 7)
      for (int c = 1; c <= 48; ++c) EXPECT_EQ(m.at(s, c), before.at(s, c));
}

// A cell is occupied only with a nonzero number and a kind that counts. BlakHole does not count
// even with number 3, and a ship with number 0 does not either.
TEST_F(Galaxy, OccupiedAndFind) {
  GalaxyMap m;
  m.at(1, 1) = cell(ObjectKind::BlakHole, 3);
  m.at(1, 2) = cell(ObjectKind::Ship, 0);
  m.at(1, 3) = cell(ObjectKind::Seeker, 3);
  EXPECT_FALSE(isCellOccupied(1, 1, m));
  EXPECT_FALSE(isCellOccupied(1, 2, m));
  EXPECT_TRUE(isCellOccupied(1, 3, m));
  EXPECT_EQ(findFreePositionIn(1, 3, m), 4);
  EXPECT_EQ(findCell(1, ObjectKind::Seeker, 3, m), 3);
  // Cut to 16 bits, 3 + 65536 would be 3 again and match the Seeker. The wide number has to be
  // compared whole, so the answer is 0.
  EXPECT_EQ(findCell(1, ObjectKind::Seeker, 3 + 65536, m), 0);
  // Cell 0 is what findCell answers for no match, so clearCell has to put up with it.
  clearCell(1, 0, m);
  clearCell(1, 3, m);
  EXPECT_EQ(m.at(1, 3), MapCell{});
}

// The owner code decides: the ship of owner 5 loses its cloak, the one with code -17 keeps it.
TEST_F(Galaxy, CloakBreakerSparesObjectives) {
  GalaxyMap m;
  m.at(2, 1) = MapCell{1, ObjectKind::Ship, 1, 5};
  m.at(2, 2) = MapCell{2, ObjectKind::Ship, 1, -17};
  disableCloakingInSector(2, m);
  EXPECT_EQ(m.at(2, 1).Cloaked, 0);
  EXPECT_EQ(m.at(2, 2).Cloaked, 1);
}

TEST_F(Galaxy, ReadAndWriteBlocks) {
  GalaxyMap m;
  readGalaxy(3, m);  // no Galaxy.dta: nothing at all
  writeGalaxy(m);
  EXPECT_EQ(m.GalaxyNo, 0);
  EXPECT_FALSE(env.exists("Galaxy.dta"));
  makeUniverse();
  readGalaxy(100, m);
  // This is the last cell of the last galaxy, so its five bytes are the last five of the file.
  m.at(50, 48) = cell(ObjectKind::Port, 513, -2);
  writeGalaxy(m);
  std::string file = env.readFile("Galaxy.dta");
  ASSERT_EQ(file.size(), kGalaxyFileSize);
  // 513 is 0x0201, stored low byte first as 01 02. Then come the kind 02, the cloak 00 and the
  // owner -2 as fe. The length 5 is given because the literal would otherwise end at its zero
  // byte.
  EXPECT_EQ(file.substr(kGalaxyFileSize - 5), std::string("\x01\x02\x02\x00\xfe", 5));
  GalaxyMap other;
  readGalaxy(100, other);
  EXPECT_EQ(other.cells, m.cells);
}

TEST_F(Galaxy, FileCutShortStopsRatherThanMixGalaxies) {
  // Galaxy 1 is complete with 12000 bytes (50 sectors of 48 cells of 5 bytes), and galaxy 2 has
  // only 7.
  env.writeFile("Galaxy.dta", std::string(12000 + 7, '\x01'));
  GalaxyMap m;
  readGalaxy(1, m);
  EXPECT_EQ(m.at(1, 1).RecordNo, 0x0101);
  // Galaxy 2 is cut short: keeping galaxy 1's cells under its number would copy its objects.
  EXPECT_EXIT(readGalaxy(2, m), ::testing::ExitedWithCode(kDiskReadError), "Runtime error 100");
  readGalaxy(101, m);  // no such galaxy: the map stays
  EXPECT_EQ(m.GalaxyNo, 1);
}

// Both nodes start from the same empty block, and each has one change not yet saved (cells 10 and
// 11). The saves must carry these along, and b's save must see a's ship in cell 20 before it picks
// a cell.
TEST_F(Galaxy, SaveKeepsWhatAnotherNodeChanged) {
  makeUniverse();
  GalaxyMap a, b;
  readGalaxy(7, a);
  readGalaxy(7, b);
  a.at(4, 10) = cell(ObjectKind::Ship, 1, 1);
  b.at(4, 11) = cell(ObjectKind::Ship, 2, 2);
  placeAndSave(ObjectKind::Ship, 3, 0, 3, 4, 20, a);
  EXPECT_EQ(placeAndSave(ObjectKind::Ship, 4, 0, 4, 4, 20, b), 21);  // 20 was taken meanwhile
  GalaxyMap disk;
  readGalaxy(7, disk);
  EXPECT_EQ(disk.at(4, 10).RecordNo, 1);
  EXPECT_EQ(disk.at(4, 11).RecordNo, 2);
  EXPECT_EQ(disk.at(4, 20).RecordNo, 3);
  EXPECT_EQ(disk.at(4, 21).RecordNo, 4);
  EXPECT_EQ(b.cells, disk.cells);  // the saver now holds the merged block
}

// A three-way merge without any file: base is what both sides read, mine and theirs what each made
// of it. The arrays count from 0, unlike at().
TEST_F(Galaxy, MergeCellRules) {
  GalaxyCells base{}, mine{}, theirs{};
  // 0: moved away here, cloak changed there -> gone.  1: cloak here, destroyed there -> gone.
  // 2: owner changed on both sides -> theirs.  3: placed here on an emptied cell -> mine.
  base[0] = base[1] = base[2] = base[3] = cell(ObjectKind::Ship, 9, 1);
  base[1].RecordNo = 10;
  base[2].RecordNo = 11;
  // Copied once base is complete, so that each line below is one side's only departure from it.
  mine = theirs = base;
  mine[0] = MapCell{};
  theirs[0].Cloaked = 1;
  mine[1].Cloaked = 1;
  theirs[1] = MapCell{};
  mine[2].Owner = 5;
  theirs[2].Owner = 6;
  mine[3] = cell(ObjectKind::Mine, 4, 2);
  theirs[3] = MapCell{};
  GalaxyCells out = mergeGalaxyCells(base, mine, theirs);
  EXPECT_EQ(out[0], MapCell{});
  EXPECT_EQ(out[1], MapCell{});
  EXPECT_EQ(out[2].Owner, 6);
  EXPECT_EQ(out[3], cell(ObjectKind::Mine, 4, 2));
}

// Without Galaxies.dta the name is Unknown. With it the first line is skipped as a header, and
// galaxy 5 gets a name although the file lists just one. The trailing blanks belong to the result.
TEST_F(Galaxy, Names) {
  EXPECT_EQ(galaxyName(4), "The Unknown Galaxy            ");
  env.writeFile("Galaxies.dta", "header\r\nAndromeda\r\n");
  EXPECT_EQ(galaxyName(1), "The Andromeda Galaxy            ");
  EXPECT_EQ(galaxyName(5), "The Andromeda Galaxy            ");
}

TEST_F(Galaxy, HalveCrews) {
  makeUniverse();
  GalaxyMap m;
  readGalaxy(1, m);
  ObjectRecord ship;
  ship.RecordNo = 2;
  ship.item(ItemKind::CrewMembers) = 7;
  ship.item(ItemKind::Guards) = 10;
  writeObjectRecord(ObjectKind::Ship, ship);
  ObjectRecord objective = ship;
  objective.RecordNo = 3;
  writeObjectRecord(ObjectKind::Planet, objective);
  // The owner codes stand only in the map cells, the records have none set, so sparing the planet
  // goes by the cell.
  m.at(5, 1) = cell(ObjectKind::Ship, 2, 4);
  m.at(5, 2) = cell(ObjectKind::Planet, 3, -17);
  // The answer counts who is left: 7 halves to 3 and 10 to 5, together 8. The spared planet's crew
  // is not in it.
  EXPECT_EQ(halveCrewsInSector(5, m), 8);
  readObjectRecord(ObjectKind::Ship, 2, ship);
  EXPECT_EQ(ship.item(ItemKind::CrewMembers), 3);
  EXPECT_EQ(ship.item(ItemKind::Guards), 5);
  readObjectRecord(ObjectKind::Planet, 3, objective);
  EXPECT_EQ(objective.item(ItemKind::CrewMembers), 7);
}

TEST_F(Galaxy, RemovePlayerHandsBackHoldings) {
  makeUniverse();
  GalaxyMap m;
  readGalaxy(40, m);
  m.at(2, 2) = cell(ObjectKind::Planet, 1, -17);
  m.at(2, 3) = cell(ObjectKind::Port, 1, 7);
  m.at(2, 4) = cell(ObjectKind::Mine, 1, 7);
  m.at(2, 5) = cell(ObjectKind::Port, 2, 8);
  // The sweep loads the galaxies into the caller's map, which ends up holding number 100. What is
  // to be found must therefore be on disk first.
  writeGalaxy(m);
  ObjectRecord planet, port, other;
  planet.RecordNo = 1;
  planet.Owner = -17;
  port.RecordNo = 1;
  port.Owner = 7;
  other.RecordNo = 2;
  other.Owner = 8;
  writeObjectRecord(ObjectKind::Planet, planet);
  writeObjectRecord(ObjectKind::Port, port);
  writeObjectRecord(ObjectKind::Port, other);
  writeDeviceRecord(ObjectKind::Mine, DeviceRecord{.RecordNo = 1, .Owner = 7});
  std::string before = env.readFile("Galaxy.dta");
  removePlayerFromUniverse(7, m);
  EXPECT_EQ(g_lines.front(), "Removing Player from Universe........");
  EXPECT_EQ(m.GalaxyNo, 100);
  GalaxyMap after;
  readGalaxy(40, after);
  EXPECT_EQ(after.at(2, 2).Owner, -7);
  EXPECT_GE(after.at(2, 3).Owner, -5);  // nobody or a computer race, never a player
  EXPECT_LE(after.at(2, 3).Owner, 0);
  EXPECT_EQ(after.at(2, 5).Owner, 8);
  readObjectRecord(ObjectKind::Planet, 1, planet);
  readObjectRecord(ObjectKind::Port, 1, port);
  readObjectRecord(ObjectKind::Port, 2, other);
  EXPECT_EQ(planet.Owner, -7);
  // The new owner is not fixed, so the test asks only that record and map cell agree on it.
  EXPECT_EQ(port.Owner, after.at(2, 3).Owner);
  EXPECT_EQ(other.Owner, 8);
  DeviceRecord mine;
  readDeviceRecord(ObjectKind::Mine, 1, mine);
  EXPECT_EQ(mine.Owner, after.at(2, 4).Owner);
  // Only galaxy 40 was rewritten.
  std::string now = env.readFile("Galaxy.dta");
  // Galaxy 40 takes the bytes from 39 * 12000 up to 40 * 12000; the parts before and after it are
  // compared with the copy taken before the sweep.
  EXPECT_EQ(now.substr(0, 39 * 12000), before.substr(0, 39 * 12000));
  EXPECT_EQ(now.substr(40 * 12000), before.substr(40 * 12000));
}

TEST_F(Galaxy, RefusedWriteStops) {
  makeUniverse();
  // Refuses each open that asks for writing and passes the others on, so reading still works.
  class NoWrite : public ForwardingEnv {
   public:
    using ForwardingEnv::ForwardingEnv;
    Status openFile(std::string_view n, const OpenOptions& o, std::unique_ptr<File>* f) override {
      if (o.write) return Status::error(kAccessDenied, "open", n);
      return target()->openFile(n, o, f);
    }
  };
  GalaxyMap m;
  readGalaxy(1, m);
  // setEnv happens inside the child process, so this process keeps env and nothing has to be put
  // back.
  EXPECT_EXIT(
      {
        NoWrite no(&env);
        setEnv(&no);
        writeGalaxy(m);
      },
      ::testing::ExitedWithCode(kAccessDenied), "Runtime error 5 .*Galaxy.dta");
}

}  // namespace
}  // namespace vt
