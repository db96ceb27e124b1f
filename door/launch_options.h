// How the BBS handed the caller over, beyond the classic serial port: read at start-up from the command
// line and a DOOR32.SYS drop file, and passed on to the link set-up.
#pragma once

namespace vt {

// DOOR32.SYS line 1.
enum Door32CommType : int {
  kDoor32Unknown = -1,  // no DOOR32.SYS, or its line 1 is not a number
  kDoor32Local = 0,
  kDoor32Serial = 1,
  kDoor32Telnet = 2,    // an inherited telnet socket; its descriptor is on line 2
};

struct LaunchOptions {
  bool stdioLink = false;             // "/STDIO": the caller is on file descriptors 0 and 1
  int commType = kDoor32Unknown;      // DOOR32.SYS line 1
  int socketHandle = -1;              // DOOR32.SYS line 2: serial port handle or socket descriptor
};

}  // namespace vt
