// A captain aboard over a real link: a socket to a caller whose terminal (libvterm) shows what the door
// sent, the fake clock and seeded random driving every wait, a player file with the captain in slot 1
// and his Constitution in galaxy 5, sector 10, cell 20, and helpers to put objects on the map and on
// the viewscreen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "platform/local_screen.h"
#include "shell/shell_state.h"
#include "ship/background_events.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/link_fixture.h"
#include "support/vterm_screen.h"

namespace vt {

class Warship : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { show(); }

  // An object record in its file and its cell in the galaxy on disk and in memory.
  ObjectRecord putObject(ObjectKind kind, uint16_t no, int sector, int cell, OwnerCode owner, uint16_t strength = 1000,
                         const char* name = "Target");
  DeviceRecord putDevice(ObjectKind kind, uint16_t no, int sector, int cell, OwnerCode owner, uint8_t strength = 50);
  void putCell(int galaxy, int sector, int cell, const MapCell& c);
  // A second player in the file (slot n) with a ship record.
  void putPlayer(int n, const char* alias, double credits, uint16_t shipNo);
  // Draws the console in the player's sector: what stands right ahead is on screen.
  void board();
  // The caller's keys, paced on the fake clock.
  void keys(const std::string& k, int64_t firstMs = 100, int64_t gapMs = 150) { link.callerTypes(k, firstMs, gapMs); }
  void show() { screen.feed(link.callerReads()); }
  bool shows(std::string_view text) {
    show();
    return screen.shows(text);
  }
  std::string newsText();

  testing::LinkFixture link;
  testing::VtermScreen screen{25, 80};
  DoorContext& ctx = link.ctx;
};

}  // namespace vt
