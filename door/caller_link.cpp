// Until the standard I/O and socket links exist, only the classic set-up runs.
#include "door/caller_link.h"

#include "door/output.h"

namespace vt {

void openCallerLink(const DoorSetup& setup, DoorContext& ctx) {
  setUpLink(setup.comPort, setup.lineSpeed, setup.config, setup.local, setup.nodeNumber, ctx);
}

}  // namespace vt
