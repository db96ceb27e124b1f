/*
 * Keeps one set of item numbers for the whole process; marking an item twice changes nothing.
 */
#include "door/recently_traded.h"

namespace vt {
namespace {
std::set<int> g_items;
}

std::set<int>& recentlyTraded() { return g_items; }
void markRecentlyTraded(int item) { g_items.insert(item); }
bool wasRecentlyTraded(int item) { return g_items.count(item) != 0; }
void clearRecentlyTraded() { g_items.clear(); }

}  // namespace vt
