// The two trades of a player who does not control the holding: buying at a starbase and selling at a
// port, each a short dialog (which item, at what price, how many) ending in one booking.
#pragma once

#include "door/door_context.h"

namespace vt {

void buyItems(DoorContext& ctx);
void sellItems(DoorContext& ctx);

// The most a player may buy: the starbase's stock, what the account pays for, and the room left in the
// hold (a count stops at 64,000, and goods beyond it would be paid for and never arrive).
double purchaseLimit(double stock, double credits, double price, double onShip);
// The most a player may sell: the ship's count, held to 500,000 credits' worth.
double saleLimit(double onShip, double price);

}  // namespace vt
