#include "ship/ship_view.h"

namespace vt {

namespace {
ShipView g_view;
}

ShipView& shipView() { return g_view; }
void resetShipView() { g_view = ShipView{}; }

}  // namespace vt
