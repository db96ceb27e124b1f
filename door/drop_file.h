// Parsing a drop file (DORINFO1.DEF, CHAIN.TXT, DOOR.SYS, DOOR32.SYS or any one-value-per-line file)
// through the line numbers of the node configuration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/door_config.h"
#include "platform/status.h"

namespace vt {

struct DropFileValues {
  std::string userName;          // properName form; blank when the file names nobody
  bool forcesLocal = false;      // "COM0" on a line, a "KB" speed, or DOOR32.SYS comm type 0
  int32_t lineSpeed = 0;
  bool speedUnreadable = false;  // "Error Reading Baud Rate from Door file..."
  std::optional<int16_t> timeLimit;
  std::optional<int16_t> minutesUsed;
  int commType = kDoor32Unknown;
  int socketHandle = -1;
  Status numberError;            // a time line that holds text
};

// fileName is the configured drop-file name (it decides CHAIN.TXT seconds and DOOR32.SYS fields);
// shownPath names the file in an error.
DropFileValues parseDropFile(std::string_view text, const DropFileLayout& layout, std::string_view fileName,
                             std::string_view shownPath);

}  // namespace vt
