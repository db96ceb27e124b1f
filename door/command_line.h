// The command line of Vt4471: nothing (a caller from the drop file), "/NODE n", or a caller's name for a
// local run. "/STDIO" may stand anywhere and puts the caller's link on standard input and output;
// "/UTF8" or "/CP437" may stand anywhere and fixes the caller's character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "door/charset.h"

namespace vt {

struct CommandLine {
  bool namedRun = false;   // a caller's name was given: no drop file is read
  std::string userName;    // properName form (25 characters) in a named run
  uint8_t nodeNumber = 0;  // from "/NODE n"; 0 when not given or not a number 0..255
  bool stdioLink = false;  // "/STDIO" was given
  CharsetChoice charset = CharsetChoice::Detect;  // "/UTF8" or "/CP437"
};

// args without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// "Vt4471.CFG", or "Vt4471<n>.cfg" for nodes 1 to 8.
std::string nodeConfigName(uint8_t nodeNumber);

}  // namespace vt
