// The price of an item at a port or starbase: the base price raised by the holding's tax, reckoned in
// the 6-byte reals of the data files, each step rounded as a stored real would be.
#pragma once

#include "store/object_record.h"

namespace vt {

// base * TaxRate / 100 + base, for item 1..25 at the holding.
double tradePrice(const ObjectRecord& holding, int item);

}  // namespace vt
