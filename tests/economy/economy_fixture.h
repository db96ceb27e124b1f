// A player at a holding on a test game directory: a remote caller over a socket (LinkFixture, fake
// clock), the player in slot 1 of a real Player.dta with his ship, and the holding on the viewscreen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "door/recently_traded.h"
#include "platform/dos_text.h"
#include "platform/local_screen.h"
#include "shell/shell_state.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/link_fixture.h"

namespace vt {

class EconomyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLocalScreen();
    resetRenderer();
    resetStoreState();
    resetShipView();
    resetShipLinks();
    resetShellState();
    clearRecentlyTraded();
    link.ctx.emulation = ansiEmulation();
    link.ctx.menusOn = true;
    loadPlayers();
    StoreState& st = storeState();
    st.player = PlayerRecord{};
    st.player.PlayerNo = 1;
    st.player.UserName = "Tester";
    st.player.Alias = "Tester";
    st.player.ShipNo = 1;
    st.player.Galaxy = 5;
    st.player.Sector = 10;
    st.player.Credits = 10000;
    st.player.LastPlayed = "12/16/26";
    storeCurrentPlayer();
    st.playerCount = 1;
    st.ship.Name = "Enterprise";
    st.ship.RecordNo = 1;
    st.ship.Owner = 1;
    st.ship.Class = 1;
    ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, st.ship).ok());
    st.shipBase = st.ship;
  }

  // A holding in its file, on the viewscreen as the store's current object.
  ObjectRecord& viewHolding(ObjectKind kind, OwnerCode owner, const ObjectRecord& fields = {}) {
    StoreState& st = storeState();
    ObjectRecord r = fields;
    if (r.Name.str().empty()) r.Name = "Outpost";
    r.RecordNo = 1;
    r.Owner = owner;
    EXPECT_TRUE(writeObjectRecord(kind, r).ok());
    st.objectKind = kind;
    st.object = r;
    st.objectBase = r;
    shipView().viewed.onScreen = true;
    shipView().viewed.kind = kind;
    return st.object;
  }
  static ObjectRecord onDisk(ObjectKind kind, int n = 1) {
    ObjectRecord r;
    readObjectRecord(kind, n, r);
    return r;
  }
  static PlayerRecord playerOnDisk(int slot = 1) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile("Player.dta", &bytes).ok());
    PlayerTable t{};
    decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
    return t[slot];
  }
  std::string shown() { return sent += link.callerReads(); }

  testing::LinkFixture link;
  std::string sent;
};

}  // namespace vt
