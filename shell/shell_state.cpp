/*
 * Keeps the run's one ShellState; a reset assigns the defaults in place, so references stay valid.
 */
#include "shell/shell_state.h"

namespace vt {

namespace {
ShellState state;
}

ShellState& shellState() { return state; }
void resetShellState() { state = ShellState{}; }

}  // namespace vt
