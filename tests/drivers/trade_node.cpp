// One node trading at starbase 1: the player in `slot` buys one Fuel Unit `rounds` times, each booking
// on its own, as a caller would at the menu.
//
//   trade_node <dir> <slot> <rounds>
//
// Exit code 0 when every purchase was booked, 2 when one was not, 1 for bad arguments.
#include <cstdlib>
#include <memory>
#include <string>

#include "economy/trade_booking.h"
#include "economy/trade_price.h"
#include "platform/env.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

using namespace vt;

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  std::unique_ptr<Env> e = newPosixEnv(argv[1]);
  setEnv(e.get());
  const int slot = std::atoi(argv[2]);
  const int rounds = std::atoi(argv[3]);
  StoreState& st = storeState();
  loadPlayers();
  if (slot < 1 || slot > kPlayerSlots || st.players[slot].PlayerNo != slot) return 1;
  st.player = st.players[slot];
  readObjectRecord(ObjectKind::Ship, st.player.ShipNo, st.ship);
  st.shipBase = st.ship;
  st.objectKind = ObjectKind::Starbase;
  loadCurrentObject(1, ObjectKind::Starbase);
  const int fuel = toInt(ItemKind::FuelUnits);
  const double price = tradePrice(st.object, fuel);
  for (int i = 0; i < rounds; ++i) {
    double q = 1;
    if (bookPurchase(fuel, price, q) != Booking::Booked || q != 1) return 2;
  }
  setEnv(nullptr);
  return 0;
}
