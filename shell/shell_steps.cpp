// The game shell's steps of the visit frame.
#include "door/recently_traded.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "shell/visit_hooks.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"

namespace vt {

void resetShipState() {
  resetShellState();
  resetShipView();
  resetShipLinks();
  clearRecentlyTraded();
}

void runLoginAndMainMenu(GameRun& run) {
  LoginOutcome outcome = mainMenuRoutine(run.diedRecently, run.ctx);
  run.saveOnExit = outcome.saveOnExit;
}

}  // namespace vt
