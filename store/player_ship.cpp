// The player's ship: a new one, and taking it off and putting it on the map.
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {

// The new ship's record in the current ship buffer: number n, the player's, class 1 with its outfit.
void fillNewShip(bool justDied, const PlayerRecord& player, uint16_t n) {
  ObjectRecord& ship = storeState().ship;
  ship.RecordNo = n;
  ship.Owner = static_cast<OwnerCode>(player.PlayerNo);
  ship.Alliance = player.Alliance;
  ship.Class = static_cast<uint8_t>(ShipClass::Constitution);
  ship.Strength = shipClassStrength(1);
  ship.Items.fill(0);
  auto set = [&](ItemKind i, uint16_t v) { ship.item(i) = v; };
  if (justDied) {
    set(ItemKind::CrewMembers, 5);
    set(ItemKind::FuelUnits, 50);
    set(ItemKind::LifeSupports, 10);
    set(ItemKind::Shields, 2);
  } else {
    set(ItemKind::CrewMembers, 500);
    set(ItemKind::StormTroopers, static_cast<uint16_t>(250 + env().random(500)));
    set(ItemKind::Guards, 50);
    set(ItemKind::FuelUnits, 500);
    set(ItemKind::LifeSupports, 1000);
    set(ItemKind::Photons, 1);
    set(ItemKind::Shields, 250);
  }
  set(ItemKind::WarpEngines, 990);
  set(ItemKind::Phasors, 990);
  set(ItemKind::Transporters, 990);
  set(ItemKind::HyperDrives, 1);
}

// Whether the sector of the map has an empty cell.
bool sectorHasRoom(int sector, const GalaxyMap& map) {
  for (int c = 1; c <= kCellsPerSector; ++c)
    if (isCellEmpty(map.at(sector, c))) return true;
  return false;
}

}  // namespace

void giveNewShip(bool justDied, PlayerRecord& player) {
  StoreState& st = storeState();
  uint16_t n = allocateRecordNo(ObjectKind::Ship);
  if (n == 0) n = 1;
  player.ShipNo = n;
  fillNewShip(justDied, player, n);
  writeObjectRecord(ObjectKind::Ship, st.ship);
  st.shipBase = st.ship;
}

Status giveNewShipChecked(bool justDied, PlayerRecord& player) {
  StoreState& st = storeState();
  uint16_t n = 0;
  if (Status s = tryAllocateRecordNo(ObjectKind::Ship, &n); !s) return s;
  if (n == 0) n = 1;
  ObjectRecord kept = st.ship;
  fillNewShip(justDied, player, n);
  if (Status s = writeObjectRecord(ObjectKind::Ship, st.ship); !s) {
    tryFreeRecordNo(ObjectKind::Ship, n);
    st.ship = kept;
    return s;
  }
  player.ShipNo = n;
  st.shipBase = st.ship;
  return {};
}

uint8_t takeShipOffMap() {
  StoreState& st = storeState();
  st.player.Cloaked = 0;
  int found = 0;
  if (st.player.ShipNo > 0) {
    for (const MapPlace& p : removeEverywhere(ObjectKind::Ship, st.player.ShipNo))
      if (found == 0 && p.galaxy == st.player.Galaxy && p.sector == st.player.Sector) found = p.cell;
    readGalaxy(st.player.Galaxy, st.galaxy);
  }
  if (found == 0) return static_cast<uint8_t>(env().random(30));
  return static_cast<uint8_t>(found);
}

Status putShipOnMapChecked() {
  StoreState& st = storeState();
  if (!validSector(st.player.Sector)) return {};
  // A full sector sends the ship on to the next one with room; nothing is ever placed over another
  // object.
  int sector = st.player.Sector;
  for (int i = 0; i < kSectors && !sectorHasRoom(sector, st.galaxy); ++i) sector = sector % kSectors + 1;
  st.player.Sector = static_cast<int8_t>(sector);
  if (Status s = saveCurrentPlayerNow(); !s) return s;
  int c = placeAndSave(ObjectKind::Ship, st.player.ShipNo, st.player.Cloaked,
                       static_cast<OwnerCode>(st.player.PlayerNo), st.player.Sector, st.Position, st.galaxy);
  if (c != 0) st.Position = static_cast<uint16_t>(c);
  return {};
}

void putShipOnMap() { putShipOnMapChecked(); }

}  // namespace vt
