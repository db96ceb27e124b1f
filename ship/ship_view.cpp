/*
 * Owns the console's single run state and its start values; a reset also empties the picture
 * cache, so both start afresh together.
 */
#include "ship/ship_view.h"

#include "ship/picture_cache.h"
#include "ship/ship_links.h"

namespace vt {

namespace {
ShipView g_view;
}

ShipView& shipView() { return g_view; }
void resetShipView() {
  g_view = ShipView{};
  resetPictureCache();
}

void prepareConsoleForBoarding() {
  g_view.viewed.onScreen = false;
  g_view.stars.count = 6;
  seedStars(g_view.stars);
}

void resetAttitude() { g_view.attitude = 0; }

// The flag lives in ShipLinks, so resetShipView leaves it alone.
void setHailingOpen(bool open) { shipLinks().hailingOpen = open; }

}  // namespace vt
