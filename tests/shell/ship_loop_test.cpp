// Boarding and leaving the ship while the ship menus are not there: the stay aboard ends at once and
// the ship is back on the map.
#include <gtest/gtest.h>

#include "door/emulation.h"
#include "shell/shell_state.h"
#include "shell/ship_loop.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/link_fixture.h"
#include "support/vterm_screen.h"

namespace vt {
namespace {

class Boarding : public ::testing::Test {
 protected:
  void SetUp() override {
    f.ctx.emulation = ansiEmulation();
    resetStoreState();
    resetShellState();
    f.env.writeFile("Galaxy.dta", std::string(100 * 2400 * 5, '\0'));
    StoreState& s = storeState();
    s.player.PlayerNo = 3;
    s.player.ShipNo = 7;
    s.player.Galaxy = 12;
    s.player.Sector = 20;
    s.ship.RecordNo = 7;
    // The ship stands in cell 30 of its sector, cloaked.
    GalaxyMap map;
    readGalaxy(12, map);
    placeAndSave(ObjectKind::Ship, 7, 1, 3, 20, 30, map);
    s.player.Cloaked = 1;
  }
  void TearDown() override {
    resetStoreState();
    resetShellState();
  }
  testing::LinkFixture f;
  testing::VtermScreen screen;
};

TEST_F(Boarding, CloakIsLoweredAndTheShipReturnsToItsCell) {
  // The captain leaves at once: X, then yes to the question.
  f.waiter.after(100, [&] { f.callerWrites("X"); });
  f.waiter.after(200, [&] { f.callerWrites("Y"); });
  shipCommandLoop(f.ctx);
  screen.feed(f.callerReads());
  EXPECT_TRUE(screen.shows("Cloaking Device Lowered..")) << screen.text();
  StoreState& s = storeState();
  EXPECT_EQ(s.player.Cloaked, 0);
  EXPECT_EQ(s.Position, 30);
  EXPECT_FALSE(shellState().inShipLoop);
  EXPECT_FALSE(f.ctx.hangUp);
  GalaxyMap map;
  readGalaxy(12, map);
  EXPECT_EQ(findCell(20, ObjectKind::Ship, 7, map), 30);
  EXPECT_EQ(map.at(20, 30).Cloaked, 0);
}

TEST_F(Boarding, ACallerWhoHasGoneLeavesTheShipOnTheMap) {
  f.callerHangsUp();
  shipCommandLoop(f.ctx);
  GalaxyMap map;
  readGalaxy(12, map);
  EXPECT_EQ(findCell(20, ObjectKind::Ship, 7, map), 30);
}

}  // namespace
}  // namespace vt
