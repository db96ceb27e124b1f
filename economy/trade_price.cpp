/*
 * Works out one taxed price in rounded steps: base 50 at TaxRate 10 gives 500, 5, then 55.
 */
#include "economy/trade_price.h"

#include "platform/real6.h"

namespace vt {

double tradePrice(const ObjectRecord& holding, int item) {
  const double base = itemBasePrice(item);
  const double taxed = roundToReal6(base * holding.Items[toInt(ItemKind::TaxRate)]);
  return roundToReal6(roundToReal6(taxed / 100.0) + base);
}

}  // namespace vt
