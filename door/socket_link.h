// A telnet socket inherited from the BBS (DOOR32.SYS comm type 2, the descriptor on line 2).
#pragma once

#include <memory>
#include <string>

#include "door/link_port.h"

namespace vt {

// The link on descriptor fd, or nothing with *error explaining why fd is not an open socket.
std::unique_ptr<LinkPort> openSocketLink(int fd, std::string* error);

}  // namespace vt
