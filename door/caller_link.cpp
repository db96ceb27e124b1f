#include "door/caller_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include "door/link_request.h"
#include "door/link_state.h"
#include "door/output.h"

namespace vt {

namespace {
bool sameFile(int a, int b) {
  struct stat sa, sb;
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
}  // namespace

bool standardErrorReachesTheCaller(const DoorSetup& setup) {
  if (setup.launch.stdioLink) return sameFile(STDERR_FILENO, STDIN_FILENO) || sameFile(STDERR_FILENO, STDOUT_FILENO);
  if (setup.launch.commType == kDoor32Telnet && setup.launch.socketHandle >= 0)
    return sameFile(STDERR_FILENO, setup.launch.socketHandle);
  return false;
}

std::string linkFailure() { return linkState().lastError; }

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
