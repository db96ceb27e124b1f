#include "door/link_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <termios.h>

#include "door/link_state.h"
#include "door/serial_port.h"
#include "door/socket_link.h"
#include "door/stdio_link.h"
#include "door/wait_hooks.h"
#include "platform/hangup_signals.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen_dump.h"

namespace vt {

namespace {

// The sysop's terminal is the caller's own when the door runs on the BBS's pseudo-terminal: then there
// is no local keyboard.
bool controllingTerminalIs(int fd) {
  return ::isatty(fd) && ::tcgetsid(fd) == ::getsid(0);
}

}  // namespace

bool openLinkForPort(uint8_t portNumber, DoorContext& ctx) {
  installHangupSignals();
  setUpLocalScreenDump();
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
