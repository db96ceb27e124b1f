#include "door/caller_link.h"

#include "door/link_request.h"
#include "door/output.h"

namespace vt {

void openCallerLink(const DoorSetup& setup, DoorContext& ctx) {
  setLinkRequest(setup.launch);
  // A caller on standard input and output or on an inherited socket needs no COM port, but the link
  // set-up opens a link only for a port other than 0: such a run names port 1, which the request
  // then overrides.
  bool viaRequest = setup.launch.stdioLink || setup.launch.commType == kDoor32Telnet;
  uint8_t port = setup.comPort;
  bool local = setup.local;
  if (viaRequest) {
    if (port == 0) port = 1;
    local = false;
  }
  setUpLink(port, setup.lineSpeed, setup.config, local, setup.nodeNumber, ctx);
}

}  // namespace vt
