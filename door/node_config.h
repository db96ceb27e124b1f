// Parsing the node configuration file's text.
#pragma once

#include <string_view>

#include "door/door_config.h"

namespace vt {

// Fills setup and layout from the file's lines. Returns 0, or the error number (106) of the first line
// that should hold a number and does not; the lines after it are not read and keep their values.
// In a named run the speed line is skipped. Lines the file lacks keep the values they had; a blank RTS
// or CTS line keeps its start value. *badLine, when given, receives the number of the line in error.
// Line 16, after the classic fifteen, is optional: the caller's character set ("UTF8", "CP437", or
// blank to find out at login).
int parseNodeConfig(std::string_view text, bool namedRun, DoorSetup& setup, DropFileLayout& layout,
                    int* badLine = nullptr);

}  // namespace vt
