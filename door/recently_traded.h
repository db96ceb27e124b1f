// The items the caller bought recently: the item chooser never offers them, so an item bought at a
// starbase cannot be chosen again (to buy, sell or beam) until the key wait's next minute tick.
// Held in memory for the caller's visit only.
#pragma once

#include <set>

namespace vt {

std::set<int>& recentlyTraded();
void markRecentlyTraded(int item);
bool wasRecentlyTraded(int item);
// Emptied at every minute tick, at the start of Use Item and of a Beam Down, and at start-up.
void clearRecentlyTraded();

}  // namespace vt
