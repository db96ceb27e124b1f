/*
 * Books a trade in two steps: the holding's record is changed first, inside a locked update of the
 * file, and the player's credits and ship follow only when that reports Booked. Purchase and sale
 * each pass their change as a lambda to one shared routine, which saves pending edits first and
 * afterwards brings the object in memory and its base in line with the file.
 */
#include "economy/trade_booking.h"

#include <algorithm>
#include <functional>

#include "door/text_format.h"
#include "economy/holding_commands.h"
#include "platform/env.h"
#include "platform/real6.h"
#include "store/object_store.h"
#include "store/store_state.h"

namespace vt {

namespace {

// Guards, Storm-Troopers and Shields are sold from the starbase's own garrison and never run out.
bool soldWithoutStock(int item) {
  return item == toInt(ItemKind::StormTroopers) || item == toInt(ItemKind::Guards) ||
         item == toInt(ItemKind::Shields);
}

void garrisonAndRevenue(ObjectRecord& h) {
  uint16_t& troops = h.item(ItemKind::StormTroopers);
  if (troops < 200) troops = addBounded(troops, env().random(200));
  h.item(ItemKind::Revenue) = addBounded(h.item(ItemKind::Revenue), 200);
}

// Flushes what this run changed on the holding, then runs `change` on the record as the file holds it,
// under its lock. `change` returns false for NothingLeft.
Booking onHolding(const std::function<bool(ObjectRecord&)>& change) {
  StoreState& st = storeState();
  if (!saveCurrentObject()) return Booking::Gone;
  const ObjectRecord base = st.objectBase;
  // Stays Failed unless the lambda runs, so an update that never reaches the record is not taken
  // for a booking.
  Booking result = Booking::Failed;
  ObjectRecord now;
  Status s = updateObjectRecord(st.objectKind, base.RecordNo, [&](ObjectRecord& r) {
    if (!sameHolding(r, base)) {
      result = Booking::Gone;
      return false;
    }
    if (!change(r)) {
      result = Booking::NothingLeft;
      return false;
    }
    result = Booking::Booked;
    now = r;
    return true;
  });
  // Booked is set before the record is written, so a failed write has to be caught here or the
  // player would be charged for it.
  if (!s.ok()) return Booking::Failed;
  if (result == Booking::Booked) {
    st.object = now;
    st.objectBase = now;
  } else if (result == Booking::Gone) {
    readObjectRecord(st.objectKind, base.RecordNo, st.object);
    st.objectBase = st.object;
  }
  return result;
}

}  // namespace

void applyPurchaseToHolding(ObjectRecord& h, int item, double price, double quantity) {
  garrisonAndRevenue(h);
  // The holding is paid at the whole-credit price, the player's account at the exact one: 10 at
  // 2.4 bring the starbase 20 and cost the player 24.
  h.item(ItemKind::Credits) = addBounded(h.item(ItemKind::Credits), static_cast<double>(roundHalfAway(price)) * quantity);
  h.Strength = addBounded(h.Strength, 1);
  if (!soldWithoutStock(item)) h.Items[item] = addBounded(h.Items[item], -quantity);
}

void applySaleToHolding(ObjectRecord& h, int item, double quantity) {
  garrisonAndRevenue(h);
  h.Items[item] = addBounded(h.Items[item], quantity);
  h.Strength = addBounded(h.Strength, 1);
}

Booking bookPurchase(int item, double price, double& quantity) {
  Booking b = onHolding([&](ObjectRecord& r) {
    // quantity is the caller's variable, so it learns what was booked: asked for 50 with 30 left,
    // it becomes 30; with none left the result is NothingLeft.
    if (!soldWithoutStock(item)) quantity = std::min<double>(quantity, r.Items[item]);
    if (quantity <= 0) return false;
    applyPurchaseToHolding(r, item, price, quantity);
    return true;
  });
  if (b != Booking::Booked) return b;
  StoreState& st = storeState();
  st.player.Credits = roundToReal6(st.player.Credits - roundToReal6(price * quantity));
  st.ship.Items[item] = addBounded(st.ship.Items[item], quantity);
  savePlayerSide();
  return b;
}

Booking bookSale(int item, double price, double quantity) {
  Booking b = onHolding([&](ObjectRecord& r) {
    applySaleToHolding(r, item, quantity);
    return true;
  });
  if (b != Booking::Booked) return b;
  StoreState& st = storeState();
  st.player.Credits = roundToReal6(st.player.Credits + roundToReal6(price * quantity));
  st.ship.Items[item] = addBounded(st.ship.Items[item], -quantity);
  savePlayerSide();
  return b;
}

}  // namespace vt
