#include "door/link_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include "door/link_state.h"
#include "door/serial_port.h"
#include "door/socket_link.h"
#include "door/stdio_link.h"
#include "door/wait_hooks.h"
#include "platform/hangup_signals.h"
#include "platform/local_keyboard.h"

namespace vt {

namespace {

// The sysop's terminal is the caller's own when the door runs on the BBS's pseudo-terminal: then there
// is no local keyboard.
bool controllingTerminalIs(int fd) {
  struct stat a, b;
  if (::fstat(fd, &a) != 0 || !S_ISCHR(a.st_mode)) return false;
  int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  bool same = ::fstat(tty, &b) == 0 && a.st_rdev == b.st_rdev;
  ::close(tty);
  return same;
}

}  // namespace

bool openLinkForPort(uint8_t portNumber, DoorContext& ctx) {
  installHangupSignals();
  LinkState& s = linkState();
  const LinkRequest& req = s.request;
  if (s.port) return true;

  if (req.useStdio) {
    if (controllingTerminalIs(0) || controllingTerminalIs(1)) disableLocalKeyboard();
    s.port = openStdioLink(0, 1);
    return true;
  }
  if (req.door32CommType == 2) {
    std::string error;
    s.port = openSocketLink(req.door32Handle, &error);
    if (!s.port) {
      // The BBS handed over no caller: the visit ends at once as after a lost carrier.
      s.lastError = error;
      showLocalLine(error);
      s.port = makeLostLink();
    }
    return true;
  }

  int result = openPort(portNumber);
  if (result != kPortOpened) return false;
  setLineFormat(0, 1);
  s.port->setRts(true);
  s.port->clearReceive();
  s.port->clearTransmit();
  return true;
}

}  // namespace vt
