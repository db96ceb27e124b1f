// The caller on standard input and output: doors started on a pseudo-terminal by the BBS, or under
// xinetd, systemd socket activation or socat. A terminal on descriptor 0 is set raw for the visit and
// restored at the end. A TCP connection on descriptor 0 (xinetd, socat's "nofork") is a telnet client
// straight on the door: the door keeps telnet's framing and asks the client to let the door echo and
// to send each key as it is typed, as a BBS's telnet server would.
#pragma once

#include <memory>

#include "door/link_port.h"

namespace vt {

std::unique_ptr<LinkPort> openStdioLink(int inFd = 0, int outFd = 1);

}  // namespace vt
