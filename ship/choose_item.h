// The two small dialogs every item menu uses: the yes/no/quit question of a listing and the item
// chooser, which offers the items of a set one by one.
#pragma once

#include <string_view>

#include "door/door_context.h"
#include "store/game_tables.h"

namespace vt {

struct ContinueAnswer {
  bool yes = false;
  bool quit = false;
};
// " [Y,n,q] " and one key: Enter or Y is yes, N no, any other letter or digit quit. No when the caller
// is gone or out of time.
ContinueAnswer askContinue(DoorContext& ctx);

// Offers, in item order, each item of `allowed` with a count above 0 that was not traded recently, and
// returns the one the player takes, or 0. `automatic` takes the first such item without asking.
int chooseItem(std::string_view verb, const ItemArray& items, ItemSet allowed, bool automatic, DoorContext& ctx);

}  // namespace vt
