// The Galactic ShipYard: new ship classes and equipment at prices that follow a markup drawn once per
// run, with the daily stock of the shipyard list (Pllist.Dta, store/state_files.h). Reached from the
// main menu and from the transporter.
#pragma once

#include <cstdint>

#include "door/door_context.h"
#include "store/object_record.h"

namespace vt {

// The shipyard screen and purchase loop.
void shipyard(DoorContext& ctx);

// The run's markup, 1..20: drawn on first use, kept for the run.
int shipyardMarkup();
void resetShipyardMarkup();
// Start-up hands over the draw of the run.
void setShipyardMarkup(int markup);

// ---- Prices (markup m) ----
double shipClassPrice(int shipClass, int m);
// The grade offered for Warp Engines, Phasors or Transporters (items 16..18) on this ship.
int offeredGrade(uint16_t count, int shipClass);
// The price of shipyard line 7..14 for this ship.
double accessoryPrice(int line, const ObjectRecord& ship, int m);

// Line 1..14 applied to the ship (class and strength, a grade, or one more of an item).
void applyPurchase(int line, ObjectRecord& ship);

// Buys line n: "SOLD", out of stock, or too dear; a sale is paid and fitted in one step.
enum class SaleOutcome { Sold, OutOfStock, TooDear, NotRecorded };
SaleOutcome buyLine(int line);

}  // namespace vt
