// A remote caller flies the ship through the navigation menu over a real link: the console as the
// caller's terminal shows it, moves, borders, objects, warps, hyperspace, the auto-pilot and leaving;
// then the player file and the galaxy map on disk hold the new position.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "door/output.h"
#include "platform/dos_text.h"
#include "platform/local_screen.h"
#include "ship/console_geometry.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "shell/shell_state.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/link_fixture.h"

#include <fstream>
#include <sstream>

namespace vt {
namespace {

class CallerTerminal {
 public:
  CallerTerminal() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~CallerTerminal() { vterm_free(vt_); }
  // ANSI music ("ESC[M" ... character 14) is cut out before the terminal sees it.
  void feed(std::string b) {
    for (std::size_t at; (at = b.find("\x1b[M")) != std::string::npos;) {
      const std::size_t end = b.find('\x0e', at);
      b.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    vterm_input_write(vt_, b.data(), b.size());
  }
  uint32_t ch(int column, int row) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c.chars[0] == 0 ? ' ' : c.chars[0];
  }
  std::string rowText(int row, int from = 1, int to = 80) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(ch(c, row));
    return s;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

std::string readSource(const std::string& rel) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CallerFlight : public ::testing::Test {
 protected:
  explicit CallerFlight(testing::LinkFixture::Kind kind = testing::LinkFixture::Kind::Raw) : link(kind) {}
  void SetUp() override {
    resetLocalScreen();
    resetRenderer();
    resetStoreState();
    resetShipView();
    resetShipLinks();
    resetShellState();
    link.ctx.emulation = ansiEmulation();
    link.ctx.menusOn = true;
    for (const char* f : {"Ship.ans", "Port.ans", "StarBase.ans", "Planet.ans", "Mine.ans", "Probe.ans", "Seeker.ans"})
      link.env.writeFile(f, readSource(std::string("assets/") + f));
    link.env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
    link.env.writeFile("Galaxies.dta", "none\r\nFirst\r\nSecond\r\nThird\r\nFourth\r\nAndromeda\r\nSixth\r\nSeventh\r\n");

    loadPlayers();
    StoreState& st = storeState();
    st.player = PlayerRecord{};
    st.player.PlayerNo = 1;
    st.player.UserName = "John Smith";
    st.player.Alias = "John";
    st.player.ShipNo = 1;
    st.player.Galaxy = 5;
    st.player.Sector = 10;
    st.player.Heading = '8';
    st.player.Alignment = 10;
    st.player.LastPlayed = "12/16/26";
    storeCurrentPlayer();
    st.ship.Name = "Enterprise";
    st.ship.RecordNo = 1;
    st.ship.Owner = 1;
    st.ship.Class = 1;
    st.ship.Strength = 100;
    st.ship.item(ItemKind::FuelUnits) = 5000;
    st.ship.item(ItemKind::LifeSupports) = 5000;
    st.ship.item(ItemKind::WarpEngines) = 9990;
    st.ship.item(ItemKind::HyperDrives) = 3;
    st.ship.item(ItemKind::Shields) = 100;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, st.ship).ok());
    // A port just past the sector border the ship will cross.
    ObjectRecord port;
    port.Name = "Trader Joe";
    port.RecordNo = 1;
    port.Owner = owner::kFerrengi;
    port.Class = 1;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Port, port).ok());
    GalaxyMap m;
    readGalaxy(5, m);
    m.at(11, 3) = MapCell{1, ObjectKind::Port, 0, owner::kFerrengi};
    m.at(10, 11) = MapCell{1, ObjectKind::Ship, 0, 1};  // the player's ship where it was left
    writeGalaxy(m);
  }

  // Boarding as the command loop does it.
  void board() {
    StoreState& st = storeState();
    readGalaxy(st.player.Galaxy, st.galaxy);
    st.Position = takeShipOffMap();
    prepareConsoleForBoarding();
    drawConsole(link.ctx);
    drawGalaxyNameLine(link.ctx);
  }
  // Leaving: the ship goes back onto the map, the player table to disk.
  void leave() {
    putShipOnMap();
    resetAttitude();
    storeCurrentPlayer();
    purgeAndSavePlayers();
  }
  void show() { caller.feed(link.callerReads()); }

  testing::LinkFixture link;
  CallerTerminal caller;
};

TEST_F(CallerFlight, BoardsFliesAndLeaves) {
  board();
  show();
  EXPECT_NE(caller.rowText(1).find("V A N T R A"), std::string::npos);
  EXPECT_EQ(caller.rowText(3, 39, 48), "Radar Scan");
  EXPECT_EQ(caller.rowText(14, 1, 27), "     5         10        11");
  EXPECT_EQ(caller.rowText(15, 1, 26), "The Andromeda Galaxy      ");
  EXPECT_EQ(caller.rowText(3, 52, 71), " Status : Enterprise");
  EXPECT_EQ(caller.ch(radarColumn(11), radarRow(11)), '^');

  // Turn east, move to the east edge, cross into sector 11: the port two cells ahead is on screen.
  link.callerTypes("66");
  link.callerTypes("6", 500);
  link.callerTypes("X", 800);
  uint8_t next = navigationMenu(link.ctx);
  show();
  EXPECT_EQ(next, 0);
  EXPECT_TRUE(shellState().exitShip);
  EXPECT_EQ(storeState().player.Sector, 11);
  EXPECT_EQ(storeState().Position, 1);
  EXPECT_EQ(caller.rowText(14, 1, 27), "     5         11         1");
  EXPECT_NE(caller.rowText(23).find("[MAIN]<Navigation>"), std::string::npos);
  EXPECT_EQ(screenChar(radarColumn(3), radarRow(3)), 0xF6);  // the port's icon (code page 437)
  EXPECT_EQ(caller.ch(radarColumn(1), radarRow(1)), '>');
  EXPECT_TRUE(shipView().viewed.onScreen);
  EXPECT_EQ(shipView().viewed.code, 2);
  EXPECT_EQ(caller.rowText(16, 1, 42), "Port Trader Joe Controlled by The Ferrengi");
  bool drawn = false;
  for (int r = 4; r <= 11; ++r)
    for (int c = 2; c <= 34; ++c) drawn = drawn || (caller.ch(c, r) != ' ' && caller.ch(c, r) != '.');
  EXPECT_TRUE(drawn);

  // Sector warp forward, hyperspace to galaxy 7 sector 20, auto-pilot to galaxy 7 sector 23.
  shellState().exitShip = false;
  link.callerTypes("S");
  link.callerTypes("H7\r20\r", 400);
  link.callerTypes("A7\r23\r", 2000);
  link.callerTypes("X", 4000);
  next = navigationMenu(link.ctx);
  show();
  EXPECT_EQ(storeState().player.Galaxy, 7);
  EXPECT_EQ(storeState().player.Sector, 23);
  EXPECT_EQ(storeState().ship.item(ItemKind::HyperDrives), 2);
  EXPECT_EQ(caller.rowText(15, 1, 24), "The Seventh Galaxy      ");
  EXPECT_EQ(caller.rowText(17, 1, 21), "<Auto-Pilot ShutDown>");
  const int cell = storeState().Position;

  leave();
  // On disk: the player in galaxy 7, sector 23; the ship in its cell of that sector and gone from the
  // cell it was boarded in.
  std::string bytes;
  ASSERT_TRUE(readWholeFile("Player.dta", &bytes).ok());
  const PlayerRecord onDisk = decodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
  EXPECT_EQ(onDisk.Galaxy, 7);
  EXPECT_EQ(onDisk.Sector, 23);
  EXPECT_EQ(onDisk.Heading, storeState().player.Heading);
  GalaxyMap g7, g5;
  readGalaxy(7, g7);
  readGalaxy(5, g5);
  EXPECT_EQ(g7.at(23, cell), (MapCell{1, ObjectKind::Ship, 0, 1}));
  EXPECT_EQ(g5.at(10, 11), MapCell{});
  EXPECT_EQ(g5.at(11, 3).Kind, ObjectKind::Port);
}

class TelnetFlight : public CallerFlight {
 protected:
  TelnetFlight() : CallerFlight(testing::LinkFixture::Kind::Telnet) {}
};

TEST_F(TelnetFlight, ASplitTelnetCommandDuringTheAutoPilotStopsItSafely) {
  board();
  // The request's answers and, right behind them, the first half of a telnet negotiation: the
  // auto-pilot sees input waiting on its first pass, makes its one last move and shuts down; the
  // rest of the command arrives later and is swallowed by the link.
  link.callerTypes("A5\r30\r");
  link.ctx.hotKeys = true;
  link.env.advanceMs(0);
  link.callerWrites("");
  link.callerTypes("\xff", 1000, 1);
  link.callerTypes("\xfb\x01", 1300, 1);
  link.callerTypes("X", 2000);
  const GalaxyMap before = storeState().galaxy;
  navigationMenu(link.ctx);
  show();
  EXPECT_TRUE(shellState().exitShip);
  EXPECT_EQ(storeState().player.Galaxy, 5);
  EXPECT_GE(storeState().Position, 1);
  EXPECT_LE(storeState().Position, 48);
  EXPECT_EQ(storeState().galaxy.cells, before.cells);
}

}  // namespace
}  // namespace vt
