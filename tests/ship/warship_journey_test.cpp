// A captain's last voyage. He takes a ship in a real run of the door; then, aboard over a real link with
// the fake clock and seeded random, he scans his sector, the galaxy and a Romulan cruiser, shoots the
// cruiser to pieces with phasors and a photon, launches a mine and sees it from the next cell, warps
// into a Klingon's sights and idles at the navigation menu until the Klingon destroys him. The next
// real run of the door tells him his ship was destroyed and hands him the reduced outfit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/local_screen.h"
#include "shell/shell_state.h"
#include "shell/ship_loop.h"
#include "ship/background_events.h"
#include "ship/console_geometry.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/state_files.h"
#include "store/store_state.h"
#include "support/game_dir.h"
#include "support/link_fixture.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/vterm_screen.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

bool expect(ScriptedCaller& c, std::string_view text) {
  if (c.waitForText(text)) return true;
  ADD_FAILURE() << "never saw \"" << text << "\"; the screen:\n" << c.screenText();
  return false;
}

std::vector<NewsLine> newsLines() {
  std::vector<NewsLine> out;
  std::string text = fileExists("Vt4471.Nws") ? testing::readFileBytes(env().gameDir() + "/Vt4471.Nws") : "";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    NewsLine l;
    if (parseNewsLine(text.substr(at, end - at), &l)) out.push_back(l);
    at = end + 2;
  }
  return out;
}

uint16_t placeShip(OwnerCode owner, uint16_t strength, uint16_t phasors, const char* name) {
  ObjectRecord r;
  r.Name = name;
  r.RecordNo = allocateRecordNo(ObjectKind::Ship);
  r.Owner = owner;
  r.Class = 2;
  r.Strength = strength;
  r.item(ItemKind::Phasors) = phasors;
  EXPECT_TRUE(writeObjectRecord(ObjectKind::Ship, r).ok());
  return r.RecordNo;
}

TEST(WarshipJourney, ScansFightsLaunchesIsAttackedDiesAndComesBackWithLess) {
  testing::LinkFixture link;
  const std::string dir = link.env.dir();
  ASSERT_TRUE(testing::makeUniverse(dir, 13));
  testing::installLocalNode(dir);
  const std::vector<std::string> args = {"/STDIO", "john", "smith"};
  {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, args);
    ASSERT_TRUE(testing::newPlayerQuits(c)) << c.screenText();
    ASSERT_EQ(c.waitForExit(), 0);
  }

  // The captain aboard, in this process, on the same universe.
  resetLocalScreen();
  resetRenderer();
  resetStoreState();
  resetShipView();
  resetShipLinks();
  resetShellState();
  resetBackgroundEvents();
  DoorContext& ctx = link.ctx;
  ctx.emulation = ansiEmulation();
  ctx.menusOn = true;
  loadPlayers();
  StoreState& st = storeState();
  ASSERT_TRUE(findPlayerByUserName(st.players[1].UserName.str()));
  const int galaxy = st.player.Galaxy;
  const uint16_t romulan = placeShip(owner::kRomulans, 60, 0, "Warbird");
  const uint16_t klingon = placeShip(owner::kKlingons, 5000, 5000, "Bird Of Prey");
  // Sector 10: the ship at cell 20 facing east, the Romulan right ahead. Sector 11: the Klingon waits
  // at cell 18, where the ship will look after its warp. Nothing else in either sector.
  GalaxyMap m;
  readGalaxy(galaxy, m);
  for (int s = 1; s <= kSectors; ++s)
    for (int c = 1; c <= kCellsPerSector; ++c)
      if (m.at(s, c).Kind == ObjectKind::Ship && m.at(s, c).RecordNo == st.player.ShipNo) m.at(s, c) = MapCell{};
  for (int c = 1; c <= kCellsPerSector; ++c) m.at(10, c) = m.at(11, c) = MapCell{};
  m.at(10, 20) = MapCell{static_cast<uint16_t>(st.player.ShipNo), ObjectKind::Ship, 0, 1};
  m.at(10, 21) = MapCell{romulan, ObjectKind::Ship, 0, owner::kRomulans};
  m.at(11, 18) = MapCell{klingon, ObjectKind::Ship, 0, owner::kKlingons};
  writeGalaxy(m);
  st.player.Sector = 10;
  st.player.Heading = '6';
  st.player.Alignment = 10;
  st.ship.item(ItemKind::SpaceMines) = 1;
  st.ship.item(ItemKind::Photons) = 1;
  st.ship.item(ItemKind::LifeSupports) = 3;  // one hit will do
  st.ship.item(ItemKind::Shields) = 3;
  st.ship.item(ItemKind::FuelUnits) = 510;
  const uint16_t ownShip = static_cast<uint16_t>(st.player.ShipNo);

  // The caller's keys, one every 300 ms of the fake clock, and what his terminal shows after each.
  testing::VtermScreen screen(25, 80);
  std::vector<std::string> seen;
  std::string bytes;  // everything the caller received
  auto read = [&] {
    const std::string got = link.callerReads();
    bytes += got;
    screen.feed(got);
  };
  uint8_t mineSeenFromNextCell = 0;
  const std::string script = "CS Gq V WFPM44NS";
  for (std::size_t i = 0; i < script.size(); ++i) {
    const int64_t at = 300 + 300 * static_cast<int64_t>(i);
    link.waiter.after(at, [&link, key = script[i]] { link.callerWrites(std::string(1, key)); });
    link.waiter.after(at + 150, [&, i] {
      read();
      seen.push_back(screen.text());
      if (script[i] == '4' && script[i - 1] == '4')
        mineSeenFromNextCell = screenChar(radarColumn(20), radarRow(20));
    });
  }
  // Idle at the navigation menu until the Klingon's fire ends it; Enter at the death notice.
  link.waiter.after(120000, [&] {
    read();
    seen.push_back(screen.text());
    link.callerWrites("\r");
  });
  shipCommandLoop(ctx);
  read();
  seen.push_back(screen.text());
  // The shut-down's saves.
  if (st.ship.RecordNo != 0) saveCurrentShip();
  storeCurrentPlayer();
  purgeAndSavePlayers();

  auto sawAny = [&](std::string_view text) {
    for (const std::string& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(sawAny("Sector Scan Report"));
  EXPECT_TRUE(sawAny("Ship Controlled by The Romulans At Location 21."));
  EXPECT_TRUE(sawAny("Galaxy Scan Report"));
  EXPECT_TRUE(sawAny("Ship Type : Explorer Class Cruiser"));
  EXPECT_TRUE(sawAny("Sensors Report that You Damaged"));
  EXPECT_TRUE(sawAny("Experience Increased by 7"));
  EXPECT_TRUE(sawAny("Move Your Ship to Launch it."));
  EXPECT_EQ(mineSeenFromNextCell, kindIcon(ObjectKind::Mine));
  EXPECT_NE(bytes.find("WE'VE BEEN HIT !!! "), std::string::npos);
  EXPECT_TRUE(sawAny("You Be Blowed Up !"));
  EXPECT_TRUE(ctx.hangUp);

  // The Romulan is gone, its number was freed and is the next one issued; the news has both deeds.
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Ship, romulan));
  readGalaxy(galaxy, m);
  EXPECT_EQ(findCell(10, ObjectKind::Ship, romulan, m), 0);
  EXPECT_EQ(m.at(10, 20).Kind, ObjectKind::Mine);
  bool destroyedNews = false, deathNews = false;
  for (const NewsLine& l : newsLines()) {
    destroyedNews = destroyedNews || (l.actor == 1 && l.target == owner::kRomulans && l.event == 2 && l.kind == 1);
    deathNews = deathNews || (l.actor == 1 && l.target == owner::kKlingons && l.event == 6 && l.galaxy == galaxy);
  }
  EXPECT_TRUE(destroyedNews);
  EXPECT_TRUE(deathNews);
  EXPECT_EQ(allocateRecordNo(ObjectKind::Ship), romulan);
  EXPECT_TRUE(diedRecently(st.players[1].UserName.str()));
  EXPECT_TRUE(isRecordNoFreed(ObjectKind::Ship, ownShip));

  // The next visit: the loss is reported and a bare Constitution handed out.
  {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, args);
    ASSERT_TRUE(expect(c, "Has been Destroyed..."));
    ASSERT_TRUE(expect(c, "What Will You Name Your Ship ?"));
    c.type("Phoenix\r");
    ASSERT_TRUE(expect(c, "Would You Like to Use ANSI SOUND??"));
    c.type("n");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("Q");
    ASSERT_EQ(c.waitForExit(), 0);
  }
  resetStoreState();
  loadPlayers();
  const PlayerRecord p = storeState().players[1];
  EXPECT_EQ(p.LossCode, 0);
  ASSERT_GT(p.ShipNo, 0);
  ObjectRecord ship;
  readObjectRecord(ObjectKind::Ship, p.ShipNo, ship);
  EXPECT_EQ(ship.item(ItemKind::CrewMembers), 5);
  EXPECT_EQ(ship.item(ItemKind::FuelUnits), 50);
  EXPECT_EQ(ship.item(ItemKind::LifeSupports), 10);
  EXPECT_EQ(ship.item(ItemKind::Shields), 2);
  EXPECT_EQ(ship.item(ItemKind::Photons), 0);
}

}  // namespace
}  // namespace vt
