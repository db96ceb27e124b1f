// Booking a trade at the port or starbase on screen, both sides or neither. The holding's side is
// applied under its record's lock to what the file holds at that moment (another node's trade at the
// same holding is kept, goods another node bought are not sold twice); only then does the player's side
// change, and the player's account and ship go to disk at once.
#pragma once

#include "store/object_record.h"

namespace vt {

enum class Booking {
  Booked,
  Gone,         // another node destroyed or captured the holding meanwhile; nothing booked
  NothingLeft,  // another node bought the last of the item meanwhile; nothing booked
  Failed,       // the holding's record could not be written; nothing booked
};

// What a purchase does to the starbase and a sale to the port, on their own.
void applyPurchaseToHolding(ObjectRecord& starbase, int item, double price, double quantity);
void applySaleToHolding(ObjectRecord& port, int item, double quantity);

// Buys `quantity` (lowered to what the starbase still holds) of the item at `price` each.
Booking bookPurchase(int item, double price, double& quantity);
// Sells `quantity` of the item from the ship at `price` each.
Booking bookSale(int item, double price, double quantity);

}  // namespace vt
