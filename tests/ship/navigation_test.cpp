// Keypad moves, the engine check, warps, hyperspace and the auto-pilot's passes, on a console drawn
// over a real local screen and a universe file.
#include "ship_fixture.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "door/input.h"
#include "door/text_format.h"
#include "platform/local_keyboard.h"
#include "store/screen_port.h"

namespace vt {
namespace {

class Navigation : public ShipFixture {
 protected:
  void SetUp() override {
    ShipFixture::SetUp();
    env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
    // Engines of class 9 burn fuel with probability 4 in 14; plenty of both.
    storeState().ship.item(ItemKind::WarpEngines) = 9990;
  }
  // Marks a cell of a galaxy on disk (and in memory when it is the current one).
  void putOnDisk(int galaxy, int sector, int cell, ObjectKind kind, uint16_t no) {
    GalaxyMap m;
    readGalaxy(galaxy, m);
    m.at(sector, cell) = MapCell{no, kind, 0, 0};
    writeGalaxy(m);
    if (galaxy == storeState().player.Galaxy) storeState().galaxy.at(sector, cell) = m.at(sector, cell);
  }
  void at(int galaxy, int sector, int cell, char heading) {
    StoreState& st = storeState();
    st.player.Galaxy = galaxy;
    st.player.Sector = static_cast<int8_t>(sector);
    st.player.Heading = heading;
    st.Position = static_cast<uint16_t>(cell);
    readGalaxy(galaxy, st.galaxy);
    drawConsole(ctx);
  }
  void press(char key) { keypadMove(key, engaged, obstacle, ctx); }
  void expectPlace(int galaxy, int sector, int cell) {
    const StoreState& st = storeState();
    EXPECT_EQ(st.player.Galaxy, galaxy);
    EXPECT_EQ(st.player.Sector, sector);
    EXPECT_EQ(st.Position, cell);
    EXPECT_EQ(st.galaxy.GalaxyNo, galaxy);
  }
  bool engaged = false, obstacle = false;
};

TEST_F(Navigation, TurnFirstThenMove) {
  at(5, 10, 20, '8');
  press('6');
  expectPlace(5, 10, 20);
  EXPECT_EQ(storeState().player.Heading, '6');
  EXPECT_EQ(ShipFixture::at(radarColumn(20), radarRow(20)), '>');
  press('6');
  expectPlace(5, 10, 21);
  EXPECT_EQ(ShipFixture::at(radarColumn(20), radarRow(20)), ' ');
  EXPECT_EQ(ShipFixture::at(radarColumn(21), radarRow(21)), '>');
  EXPECT_EQ(row(14, 22, 27), "    21");
}

TEST_F(Navigation, CrossingSectorAndGalaxyBorders) {
  struct Case {
    int g, s, cell;
    char key;
    int wantG, wantS, wantCell;
  };
  const Case cases[] = {
      {5, 10, 12, '6', 5, 11, 1},   {100, 50, 12, '6', 1, 1, 1},  {5, 3, 5, '8', 4, 43, 41},
      {5, 20, 5, '9', 5, 10, 43},   {5, 20, 24, '9', 5, 10, 13},  {5, 45, 40, '2', 6, 5, 4},
      {1, 1, 13, '4', 100, 50, 24}, {5, 10, 37, '1', 5, 9, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.g) + "/" + std::to_string(c.s) + "/" + std::to_string(c.cell) + " " + c.key);
    at(c.g, c.s, c.cell, c.key);
    press(c.key);
    expectPlace(c.wantG, c.wantS, c.wantCell);
    EXPECT_EQ(row(14, 1, 27), "  " + intText(c.wantG, 4) + "      " + intText(c.wantS, 5) + "    " +
                                  intText(c.wantCell, 6));
  }
}

TEST_F(Navigation, ObjectsBlockOrShiftTheShipAndTheMapStaysAsItWas) {
  at(5, 10, 8, '2');
  putOnDisk(5, 10, 20, ObjectKind::Planet, 3);
  putOnDisk(5, 10, 24, ObjectKind::Port, 4);
  const GalaxyMap before = storeState().galaxy;
  press('2');  // slides past the planet
  EXPECT_EQ(storeState().Position, 21);
  EXPECT_FALSE(obstacle);
  at(5, 10, 12, '2');
  press('2');  // blocked by the port
  EXPECT_EQ(storeState().Position, 12);
  EXPECT_TRUE(obstacle);
  EXPECT_EQ(storeState().galaxy.cells, before.cells);
}

TEST_F(Navigation, FullSectorKeepsTheShipOnTheGrid) {
  for (int c = 1; c <= 48; ++c) putOnDisk(5, 11, c, ObjectKind::Mine, static_cast<uint16_t>(c));
  at(5, 10, 12, '6');
  press('6');
  EXPECT_EQ(storeState().player.Sector, 11);
  EXPECT_GE(storeState().Position, 1);
  EXPECT_LE(storeState().Position, 48);
  EXPECT_TRUE(obstacle);
  GalaxyMap disk;
  readGalaxy(5, disk);
  for (int c = 1; c <= 48; ++c) EXPECT_EQ(disk.at(11, c).RecordNo, c);
}

TEST_F(Navigation, EngineCheckCostsAndRefusals) {
  at(5, 10, 20, '6');
  StoreState& st = storeState();
  // Fuel 26: a burn leaves 25 and spares life support; no burn leaves 26 and costs one life support.
  int burns = 0, keeps = 0;
  for (int i = 0; i < 40; ++i) {
    st.ship.item(ItemKind::FuelUnits) = 26;
    st.ship.item(ItemKind::LifeSupports) = 100;
    char key = '6';
    engineCheck(obstacle, engaged, key, ctx);
    if (st.ship.item(ItemKind::FuelUnits) == 25) {
      ++burns;
      EXPECT_EQ(st.ship.item(ItemKind::LifeSupports), 100);
    } else {
      ++keeps;
      EXPECT_EQ(st.ship.item(ItemKind::FuelUnits), 26);
      EXPECT_EQ(st.ship.item(ItemKind::LifeSupports), 99);
    }
  }
  EXPECT_GT(burns, 0);
  EXPECT_GT(keeps, 0);

  // Warp engines at 20: even a turn is refused.
  st.ship.item(ItemKind::WarpEngines) = 20;
  press('8');
  EXPECT_EQ(st.player.Heading, '6');
  EXPECT_TRUE(obstacle);
  EXPECT_EQ(row(17).substr(0, 22), "Warp Engine Failure...");
  // No fuel: the auto-pilot is dropped and the ship stays.
  st.ship.item(ItemKind::WarpEngines) = 9990;
  st.ship.item(ItemKind::FuelUnits) = 0;
  engaged = true;
  press('6');
  EXPECT_FALSE(engaged);
  EXPECT_EQ(st.Position, 20);
  EXPECT_EQ(row(17).substr(0, 14), "OUT of FUEL...");
}

TEST_F(Navigation, SectorWarpsAndHyperspaceGuards) {
  at(1, 1, 20, '6');
  sectorWarp('D', engaged, obstacle, ctx);
  expectPlace(100, 50, 20);
  sectorWarp('S', engaged, obstacle, ctx);
  expectPlace(1, 1, 20);
  storeState().ship.item(ItemKind::WarpEngines) = 899;
  sectorWarp('S', engaged, obstacle, ctx);
  expectPlace(1, 1, 20);
  EXPECT_EQ(row(17).substr(0, 25), "Warp Engines Not Capable.");
  // Without hyper-drives the key shows nothing.
  storeState().ship.item(ItemKind::HyperDrives) = 0;
  sent.clear();
  hyperspace(ctx);
  EXPECT_EQ(sent, "");
}

// Galaxy and sector typed in one burst at the local console reach both prompts whole; the galaxy prompt
// follows the request on its row.
TEST_F(Navigation, HyperspaceAnswersTypedAhead) {
  useScriptedLocalKeyboard();
  ctx.isLocal = true;
  ctx.config.timeLimit = 60;
  ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));
  at(5, 10, 20, '6');
  feedLocalKeys("12\r30\r");
  hyperspace(ctx);
  discardLocalKeys();
  expectPlace(12, 30, storeState().Position);
  EXPECT_EQ(row(19).substr(0, 45), "<HyperSpace Request>Which Galaxy ? [1-100] 12");
  EXPECT_EQ(row(20).substr(0, 24), "Which Sector ? [1-50] 30");
  EXPECT_EQ(storeState().ship.item(ItemKind::HyperDrives), 2);
}

TEST_F(Navigation, AutoPilotPasses) {
  at(5, 10, 20, '6');
  AutoPilot pilot;
  pilot.engaged = true;
  pilot.destGalaxy = 5;
  pilot.destSector = 10;
  // At the destination already: reports arrival and the pass still moves.
  const char key = autoPilotStep(pilot, ctx);
  EXPECT_FALSE(pilot.engaged);
  EXPECT_EQ(key, '6');
  EXPECT_EQ(row(17).substr(0, 21), "<Auto-Pilot ShutDown>");
  keypadMove(key, pilot.engaged, pilot.obstacle, ctx);
  EXPECT_EQ(storeState().Position, 21);

  // Towards a lower galaxy it steers north; an obstacle shuts it down with the alert.
  pilot = AutoPilot{true, false, 1, 1};
  storeState().player.Galaxy = 100;
  EXPECT_EQ(autoPilotStep(pilot, ctx), '8');
  EXPECT_TRUE(pilot.engaged);
  pilot.obstacle = true;
  autoPilotStep(pilot, ctx);
  EXPECT_FALSE(pilot.engaged);
  EXPECT_NE(row(17).find("Obstacle Alert  !!!"), std::string::npos);
}

// A key at the sysop's keyboard stops the auto-pilot and a scrolling transmission as the caller's does,
// in a local game and in a remote one.
TEST_F(Navigation, LocalKeyStopsTheAutoPilotAndTheScrolling) {
  useScriptedLocalKeyboard();
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "remote");
    ctx.isLocal = local;
    at(7, 44, 20, '6');
    AutoPilot pilot{true, false, 5, 3};
    autoPilotStep(pilot, ctx);
    EXPECT_TRUE(pilot.engaged);
    DoorScreenPort screen(ctx);
    EXPECT_FALSE(screen.keyWaiting());
    feedLocalKeys("x");
    EXPECT_TRUE(screen.keyWaiting());
    autoPilotStep(pilot, ctx);
    EXPECT_FALSE(pilot.engaged);
    EXPECT_EQ(row(17).substr(0, 21), "<Auto-Pilot ShutDown>");
    discardLocalKeys();
  }
}

TEST_F(Navigation, AutoPilotFliesToItsDestination) {
  at(7, 44, 20, '6');
  AutoPilot pilot{true, false, 5, 3};
  int passes = 0;
  while (pilot.engaged && passes < 2000) {
    const char key = autoPilotStep(pilot, ctx);
    keypadMove(key, pilot.engaged, pilot.obstacle, ctx);
    ++passes;
  }
  EXPECT_FALSE(pilot.engaged);
  EXPECT_EQ(storeState().player.Galaxy, 5);
  EXPECT_EQ(storeState().player.Sector, 3);
}

}  // namespace
}  // namespace vt
