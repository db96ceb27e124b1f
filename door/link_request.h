// Which link start-up asks for beside the serial port of the configuration: "/STDIO" on the command
// line (the caller on descriptors 0 and 1), or a DOOR32.SYS drop file whose comm type 2 names an
// inherited telnet socket on its line 2. "/STDIO" wins over the drop file.
#pragma once

#include "door/launch_options.h"

namespace vt {

struct LinkRequest {
  bool useStdio = false;     // "/STDIO" was given
  int door32CommType = -1;   // DOOR32.SYS line 1 (0 local, 1 serial, 2 telnet); -1 without DOOR32.SYS
  int door32Handle = -1;     // DOOR32.SYS line 2
};

// Start-up calls this before the link is set up.
void setLinkRequest(const LinkRequest& request);
void setLinkRequest(const LaunchOptions& launch);
const LinkRequest& linkRequest();

}  // namespace vt
