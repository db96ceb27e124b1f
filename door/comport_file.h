// Comport.dta: line k describes COM(k + 4). A usable line contains "COM"; "BASE" is followed by one
// separator and three hexadecimal digits (any other character counts as 0), "IRQ" directly by a decimal
// number (blanks allowed before it). On Linux a line may also name its device with "DEV=/dev/...";
// without one COMn is /dev/ttyS(n-1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct ComportEntry {
  uint16_t base = 0;
  uint8_t irq = 0;
  std::string device;  // empty: the default device of the port
};

// The entry of one line, or nothing when the line holds no "COM".
std::optional<ComportEntry> parseComportLine(std::string_view line);

}  // namespace vt
