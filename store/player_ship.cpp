// The player's ship: a new one, and taking it off and putting it on the map.
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

void giveNewShip(bool justDied, PlayerRecord& player) {
  StoreState& st = storeState();
  uint16_t n = allocateRecordNo(ObjectKind::Ship);
  if (n == 0) n = 1;
  player.ShipNo = n;
  ObjectRecord& ship = st.ship;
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
  writeObjectRecord(ObjectKind::Ship, ship);
  st.shipBase = ship;
}

uint8_t takeShipOffMap() {
  StoreState& st = storeState();
  uint8_t c = findCell(st.player.Sector, ObjectKind::Ship, st.player.ShipNo, st.galaxy);
  st.player.Cloaked = 0;
  if (c == 0) return static_cast<uint8_t>(env().random(30));
  clearAndSave(st.player.Sector, c, st.galaxy);
  return c;
}

void putShipOnMap() {
  StoreState& st = storeState();
  int c = placeAndSave(ObjectKind::Ship, st.player.ShipNo, st.player.Cloaked,
                       static_cast<OwnerCode>(st.player.PlayerNo), st.player.Sector, st.Position, st.galaxy);
  if (c != 0) st.Position = static_cast<uint16_t>(c);
}

}  // namespace vt
