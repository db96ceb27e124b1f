/*
 * Sets up a small game on disk and in memory, with one player aboard one ship, and lets tests add
 * to it. SetUp() clears the shared state, writes the data files and only then loads from them, so
 * both sides start equal. The put helpers save a record first and then the map cell or player list
 * that refers to it. Tests call board() after placing objects, so that the console is drawn with
 * them in place.
 */
#include "warship_fixture.h"

#include <fstream>
#include <sstream>

namespace vt {

namespace {
std::string readSource(const std::string& rel) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void Warship::SetUp() {
  resetLocalScreen();
  resetRenderer();
  resetStoreState();
  resetShipView();
  resetShipLinks();
  resetShellState();
  resetBackgroundEvents();
  ctx.emulation = ansiEmulation();
  ctx.menusOn = true;
  for (const char* f : {"Ship.ans", "Port.ans", "StarBase.ans", "Planet.ans", "Mine.ans", "Probe.ans", "Seeker.ans"})
    link.env.writeFile(f, readSource(std::string("assets/") + f));
  // Written at full size, so galaxy maps can be read and changed in place before anything has been
  // put into them.
  link.env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
  link.env.writeFile("Galaxies.dta", "none\r\nFirst\r\nSecond\r\nThird\r\nFourth\r\nAndromeda\r\n");
  link.env.writeFile("Ship.ndx", "9\r\n");
  loadPlayers();
  StoreState& st = storeState();
  st.player = PlayerRecord{};
  st.player.PlayerNo = 1;
  st.player.UserName = "John Smith";
  st.player.Alias = "John";
  st.player.ShipNo = 1;
  st.player.Galaxy = 5;
  st.player.Sector = 10;
  st.player.Heading = '6';
  st.player.Alignment = 10;
  st.player.Experience = 100;
  st.player.Credits = 1000;
  st.player.LastPlayed = "12/16/26";
  // The save works from the list of players, so the current player is put there first.
  storeCurrentPlayer();
  purgeAndSavePlayers();
  st.ship.Name = "Enterprise";
  st.ship.RecordNo = 1;
  st.ship.Owner = 1;
  st.ship.Class = 1;
  st.ship.Strength = 100;
  st.ship.item(ItemKind::FuelUnits) = 5000;
  st.ship.item(ItemKind::LifeSupports) = 5000;
  st.ship.item(ItemKind::WarpEngines) = 9990;
  st.ship.item(ItemKind::Phasors) = 990;
  st.ship.item(ItemKind::Transporters) = 990;
  st.ship.item(ItemKind::Shields) = 100;
  ASSERT_TRUE(writeObjectRecord(ObjectKind::Ship, st.ship).ok());
  // Taken once the ship is complete and saved, so ship, shipBase and the record on disk all agree
  // at the start.
  st.shipBase = st.ship;
  st.Position = 20;
  readGalaxy(5, st.galaxy);
}

// Changes the cell in the file, then reads the map in memory again if it is of the same galaxy.
// That replaces the whole map, so unsaved changes in storeState().galaxy are lost.
void Warship::putCell(int galaxy, int sector, int cell, const MapCell& c) {
  GalaxyMap m;
  readGalaxy(galaxy, m);
  m.at(sector, cell) = c;
  writeGalaxy(m);
  if (galaxy == storeState().galaxy.GalaxyNo) readGalaxy(galaxy, storeState().galaxy);
}

// The object always goes into galaxy 5. The check is an EXPECT because an ASSERT can't be used in
// a function that returns a value.
ObjectRecord Warship::putObject(ObjectKind kind, uint16_t no, int sector, int cell, OwnerCode owner, uint16_t strength,
                                const char* name) {
  ObjectRecord r;
  r.Name = name;
  r.RecordNo = no;
  r.Owner = owner;
  r.Class = 1;
  r.Strength = strength;
  EXPECT_TRUE(writeObjectRecord(kind, r).ok());
  putCell(5, sector, cell, MapCell{no, kind, 0, owner});
  return r;
}

DeviceRecord Warship::putDevice(ObjectKind kind, uint16_t no, int sector, int cell, OwnerCode owner, uint8_t strength) {
  DeviceRecord d;
  d.RecordNo = no;
  d.Owner = owner;
  d.Strength = strength;
  d.Mark = 1;
  EXPECT_TRUE(writeDeviceRecord(kind, d).ok());
  putCell(5, sector, cell, MapCell{no, kind, 0, owner});
  return d;
}

// Adds a list entry only: the current player stays as is, and no ship record is made for shipNo.
void Warship::putPlayer(int n, const char* alias, double credits, uint16_t shipNo) {
  StoreState& st = storeState();
  PlayerRecord p;
  p.PlayerNo = n;
  p.UserName = alias;
  p.Alias = alias;
  p.ShipNo = shipNo;
  p.Galaxy = 5;
  p.Sector = 10;
  p.Credits = credits;
  p.Alignment = 23;
  p.LastPlayed = "12/16/26";
  st.players[n] = p;
  purgeAndSavePlayers();
}

void Warship::board() {
  prepareConsoleForBoarding();
  drawConsole(ctx);
  drawGalaxyNameLine(ctx);
  show();
}

// No news file yet counts as no news, so callers can search the result without checking.
std::string Warship::newsText() { return link.env.exists("Vt4471.Nws") ? link.env.readFile("Vt4471.Nws") : ""; }

}  // namespace vt
