/*
 * Carries one trade from the choice of an item to the booking: price, yes or no, quantity, then
 * bookPurchase or bookSale, whose result finishTrade reports. buyItems takes goods from the
 * holding and sellItems from the ship, otherwise on the same path. An answer given as the link
 * drops counts as no or as 0, so such a trade stops before it is booked. Both end by noting the
 * player as the holding's last visitor, whether or not anything was traded.
 */
#include "economy/trade.h"

#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/recently_traded.h"
#include "door/text_format.h"
#include "economy/holding_commands.h"
#include "economy/trade_booking.h"
#include "economy/trade_price.h"
#include "ship/item_dialogs.h"
#include "store/store_state.h"

namespace vt {

namespace {

// The most of one item a purchase may bring the ship to.
constexpr double kCountLimit = 64000;
// The most credits one sale may be worth.
constexpr double kSaleWorthLimit = 500000;

bool gone(DoorContext& ctx) { return ctx.hangUp || !linkCarrier(ctx); }

// The price question; true when the player answers yes.
bool agreesToPrice(std::string_view lead, int item, double price, DoorContext& ctx) {
  writeText(std::string(lead) + std::string(itemName(item)) + " For ", ctx);
  writeText("\x1b[32m$" + formatThousands(price), ctx);
  writeText("\x1b[36m each ?", ctx);
  // The link is tested after the answer, so a yes that comes with a hang-up does not go on to the
  // quantity.
  return askYesNoQuit(true, ctx).yes && !gone(ctx);
}

double askQuantity(std::string_view question, double max, DoorContext& ctx) {
  writeLine("", ctx);
  writeText(std::string(question) + " ? (M=Max) [0 - " + formatThousands(max) + "] ", ctx);
  const double q = readAmount(max, ctx);
  return gone(ctx) ? 0 : q;
}

void reportBooking(Booking b, DoorContext& ctx) {
  messageLine(6, ctx);
  switch (b) {
    case Booking::Booked: writeLine("Transaction Complete.", ctx); break;
    case Booking::NothingLeft: writeLine("Sorry, We Just Sold Out.", ctx); break;
    case Booking::Gone: writeLine("This " + holdingKindName() + " Has Changed Hands. Nothing Traded.", ctx); break;
    case Booking::Failed: writeLine("The Trade Could Not Be Recorded. Nothing Traded.", ctx); break;
  }
}

void finishTrade(int item, Booking b, DoorContext& ctx) {
  // The other outcomes trade nothing, so the status field needs drawing again only after a booked
  // trade.
  if (b == Booking::Booked && inItemSet(ItemSet::StatusItems, item)) refreshStatusField(item, ctx);
  reportBooking(b, ctx);
  pressAnyKey(14, ctx);
  showCredits(ctx);
}

void noteVisitor() {
  StoreState& st = storeState();
  // Set in memory only; nothing here writes the holding to disk.
  st.object.item(ItemKind::LastOneHere) = static_cast<uint16_t>(st.player.PlayerNo);
}

}  // namespace

// The smallest of stock, what the credits pay for, and room on the ship. The price must not be 0.
// With 500 in stock, 1000 credits, a price of 4 and 63900 aboard, the credits allow 250 but the
// room only 100.
double purchaseLimit(double stock, double credits, double price, double onShip) {
  double max = stock;
  if (credits / price < max) max = credits / price;
  if (kCountLimit - onShip < max) max = kCountLimit - onShip;
  return max;
}

// 1000 items at 800 would bring 800000, so the limit is 500000 / 800 = 625; at 400 each all 1000
// may go.
double saleLimit(double onShip, double price) {
  return onShip * price > kSaleWorthLimit ? kSaleWorthLimit / price : onShip;
}

void buyItems(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  if (hasAnyItemOf(st.object.Items, ItemSet::StarbaseGoods)) writeLine("Buying Items.", ctx);
  else noticeLine(12, "There is Nothing Here to Buy.", ctx);
  const int item = chooseItem("Buy", st.object.Items, ItemSet::StarbaseGoods, false, ctx);
  if (item != 0 && !gone(ctx)) {
    markRecentlyTraded(item);
    commandArea(ctx);
    // Taken once and used for the question, the limit and the booking, so the player pays the
    // price he agreed to.
    const double price = tradePrice(st.object, item);
    if (agreesToPrice("Buy Our ", item, price, ctx)) {
      const double max = purchaseLimit(st.object.Items[item], st.player.Credits, price, st.ship.Items[item]);
      double q = askQuantity("How Many Do You Want to Buy", max, ctx);
      if (q > 0) finishTrade(item, bookPurchase(item, price, q), ctx);
    }
  }
  // Runs after the booking and also when the player chose nothing or said no.
  noteVisitor();
}

void sellItems(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  if (hasAnyItemOf(st.ship.Items, ItemSet::PortGoods)) writeLine("Selling Items.", ctx);
  else noticeLine(12, "You Have Nothing to sell.", ctx);
  const int item = chooseItem("Sell", st.ship.Items, ItemSet::PortGoods, false, ctx);
  if (item != 0 && !gone(ctx)) {
    commandArea(ctx);
    const double price = tradePrice(st.object, item);
    if (agreesToPrice("Sell Your ", item, price, ctx)) {
      // The limit looks at the ship's stock and the worth of the sale, not at what the port holds.
      const double max = saleLimit(st.ship.Items[item], price);
      const double q = askQuantity("How Many Do You Want to Sell ", max, ctx);
      if (q > 0) finishTrade(item, bookSale(item, price, q), ctx);
    }
  }
  noteVisitor();
}

}  // namespace vt
