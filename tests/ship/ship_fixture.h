// A ship console on a test game directory: ANSI output to the local screen and to a captured caller,
// a player aboard a Constitution in galaxy 5, sector 10, and helpers to put objects into the sector.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "door/output.h"
#include "door/output_sink.h"
#include "platform/local_screen.h"
#include "ship/console_geometry.h"
#include "shell/shell_state.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_state.h"
#include "support/test_env.h"

namespace vt {

// The state under test is reached through free functions such as storeState() and shipView(), not
// held in the fixture, so SetUp() resets it before filling it in; otherwise one test would start
// with what the last one left.
class ShipFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLocalScreen();
    resetRenderer();
    resetStoreState();
    resetShipView();
    resetShipLinks();
    resetShellState();
    ctx.emulation = ansiEmulation();
    ctx.colourEnabled = true;
    ctx.isLocal = false;
    ctx.menusOn = true;
    // Bytes for the caller pile up in sent from here on; nothing in the fixture clears it, so a
    // test that wants only later output clears it itself.
    setRemoteSink([this](std::string_view b) { sent += b; });
    StoreState& st = storeState();
    st.player.PlayerNo = 1;
    st.player.ShipNo = 1;
    st.player.Galaxy = 5;
    st.player.Sector = 10;
    st.player.Heading = '6';
    st.player.Alignment = 10;
    // Copied after the fields above are set, so the list entry agrees with the current player;
    // only the entry gets the alias.
    st.players[1] = st.player;
    st.players[1].Alias = "Tester";
    st.Position = 20;
    st.galaxy.GalaxyNo = 5;
    st.ship.Name = "Enterprise";
    st.ship.RecordNo = 1;
    st.ship.Owner = 1;
    st.ship.Class = 1;
    st.ship.item(ItemKind::FuelUnits) = 5000;
    st.ship.item(ItemKind::LifeSupports) = 5000;
    st.ship.item(ItemKind::WarpEngines) = 990;
    st.ship.item(ItemKind::HyperDrives) = 3;
    st.ship.item(ItemKind::Shields) = 100;
    for (auto& s : shipView().stars.slots) s = Star{10, 5, 1};
  }
  // The sink holds this fixture's address, so it has to go before the fixture does; a later write
  // would reach a destroyed string.
  void TearDown() override { setRemoteSink(nullptr); }

  // An object record of a holding or ship in its file and its cell in the map in memory.
  void putObject(ObjectKind kind, uint16_t no, int sector, int cell, OwnerCode owner = -2, uint8_t alliance = 0,
                 uint8_t cls = 1, uint16_t strength = 100, const char* name = "Object") {
    // The record goes to disk but the cell only into the map in memory: code that reads the galaxy
    // file again will not find the object there.
    ObjectRecord r;
    r.Name = name;
    r.RecordNo = no;
    r.Owner = owner;
    r.Alliance = alliance;
    r.Class = cls;
    r.Strength = strength;
    ASSERT_TRUE(writeObjectRecord(kind, r).ok());
    storeState().galaxy.at(sector, cell) = MapCell{no, kind, 0, owner};
  }
  // The counterpart of putObject() for device records, with the same split: record on disk, cell
  // in memory only.
  void putDevice(ObjectKind kind, uint16_t no, int sector, int cell, OwnerCode owner = 1) {
    DeviceRecord d;
    d.RecordNo = no;
    d.Owner = owner;
    d.Strength = 5;
    ASSERT_TRUE(writeDeviceRecord(kind, d).ok());
    storeState().galaxy.at(sector, cell) = MapCell{no, kind, 0, owner};
  }
  // SetUp() does not do this, so a test that expects a picture calls it first.
  void installPictures() {
    for (const char* f : {"Ship.ans", "Port.ans", "StarBase.ans", "Planet.ans", "Mine.ans", "Probe.ans", "Seeker.ans"})
      env.writeFile(f, readSource(std::string("assets/") + f));
  }
  static std::string readSource(const std::string& rel);

  // Columns and rows count from 1, and both ends are included.
  std::string row(int r, int from = 1, int to = 80) { return screenText(from, to, r); }
  uint8_t at(int c, int r) { return screenChar(c, r); }
  uint8_t attr(int c, int r) { return localScreen().at(c, r).attribute; }
  // What the viewscreen's interior holds, as text rows.
  std::string viewInside() {
    std::string s;
    for (int r = console::kInsideTop; r <= console::kInsideBottom; ++r)
      s += screenText(console::kInsideLeft, console::kInsideRight, r) + "\n";
    return s;
  }
  // Blanks and dots count as starfield. Up to four other characters are still taken as no picture;
  // five make one.
  bool pictureShown() {
    int marks = 0;
    for (int r = console::kInsideTop; r <= console::kInsideBottom; ++r)
      for (int c = console::kInsideLeft; c <= console::kInsideRight; ++c)
        if (at(c, r) != ' ' && at(c, r) != '.') ++marks;
    return marks > 4;
  }

  testing::TestEnv env;
  DoorContext ctx;
  std::string sent;
};

}  // namespace vt
