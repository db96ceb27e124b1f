// A player aboard his ship with the player file, his ship record and (when asked) an alliance on disk,
// and a remote caller typing on the fake clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/emulation.h"
#include "door/text_format.h"
#include "economy/shipyard.h"
#include "shell/shell_state.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/alliance_file.h"
#include "store/object_store.h"
#include "store/player_record.h"
#include "store/state_files.h"
#include "store/store_state.h"
#include "support/link_fixture.h"

namespace vt {

// Sets up three players with a ship for slot 1, writes them to disk and loads the same values into
// the store, so that code under test starts with its memory and its files in agreement. The
// helpers keep that agreement when they change an account or form an alliance, and the OnDisk
// readers go to the files to show what was really saved. SetUp must reset the store and the run
// states before it fills them.
class MoneyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    f.ctx.emulation = ansiEmulation();
    f.ctx.colourEnabled = true;
    f.ctx.menusOn = true;
    resetStoreState();
    resetShellState();
    resetShipView();
    resetShipLinks();
    resetShipyardRun();
    resetAllianceRun();
    resetShipyardMarkup();
    StoreState& st = storeState();
    for (int n = 1; n <= 3; ++n) {
      PlayerRecord& p = st.players[n];
      p.PlayerNo = n;
      p.UserName = "User " + std::to_string(n);
      p.Alias = n == 1 ? "Alpha" : n == 2 ? "Bravo" : "Charlie";
      p.ShipNo = n;
      p.Credits = 10000;
      p.LastPlayed = dateText();
    }
    st.playerCount = 3;
    // The base copy starts equal to the table, as the file does.
    st.playersBase = st.players;
    st.playersLoaded = true;
    writePlayerFile();
    // This is a copy, not a reference: a later change to slot 1 in the table does not reach
    // st.player, nor the other way round.
    st.player = st.players[1];
    st.ship.Name = "Enterprise";
    st.ship.RecordNo = 1;
    st.ship.Owner = 1;
    st.ship.Class = 1;
    st.ship.Strength = 100;
    EXPECT_TRUE(writeObjectRecord(ObjectKind::Ship, st.ship).ok());
    st.shipBase = st.ship;
  }
  void TearDown() override { resetStoreState(); }

  void writePlayerFile() {
    std::string bytes(kPlayerFileSize, '\0');
    encodePlayerTable(storeState().players, reinterpret_cast<uint8_t*>(bytes.data()));
    f.env.writeFile("Player.dta", bytes);
  }
  // The current player's account, in the run and in the file.
  void setAccount(double credits) {
    StoreState& st = storeState();
    st.player.Credits = credits;
    // The account stands in three places in the store; one left out would disagree with the file.
    st.players[1] = st.player;
    st.playersBase[1] = st.player;
    writePlayerFile();
  }
  PlayerRecord playerOnDisk(int slot) {
    std::string bytes = f.env.readFile("Player.dta");
    PlayerTable t{};
    decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
    return t[slot];
  }
  ObjectRecord shipOnDisk(int no = 1) {
    ObjectRecord r;
    EXPECT_TRUE(readObjectRecord(ObjectKind::Ship, no, r).ok());
    return r;
  }
  AllianceRecord allianceOnDisk(int n) {
    AllianceRecord r;
    readAlliance(n, r);
    return r;
  }
  // Alliance n formed by slot 1, with these slots as members, on disk and in the run.
  void formAlliance(int n, double treasury, std::initializer_list<int> members) {
    AllianceRecord r;
    emptyAlliance(r);
    writeAlliance(n, 1, treasury, properName("Star Traders"), properName("secret"), dateText(), r);
    StoreState& st = storeState();
    // Slot 1 is made chief in any case, but only the slots listed here are given the alliance
    // number. The current player needs it in his own copy too.
    for (int slot : members) {
      st.players[slot].Alliance = static_cast<uint8_t>(n);
      if (st.player.PlayerNo == slot) st.player.Alliance = static_cast<uint8_t>(n);
    }
    st.playersBase = st.players;
    writePlayerFile();
  }

  testing::LinkFixture f;
};

}  // namespace vt
