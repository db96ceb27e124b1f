// The process-wide state of the caller's link: which link is open, the serial port table and what
// start-up asked for. Tests reset it between cases.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "door/link_port.h"
#include "door/link_request.h"

namespace vt {

struct PortTableEntry {
  uint16_t base = 0;
  uint8_t irq = 0;
  std::string device;
};

struct LinkState {
  std::unique_ptr<LinkPort> port;          // empty in a local run
  std::array<PortTableEntry, 9> ports{};   // COM1..COM8 at 1..8
  LinkRequest request;
  std::string lastError;                   // why the requested link could not be used
};

LinkState& linkState();
// Closes any open link and forgets everything (tests); installs the flush that runs before every pause.
void resetLinkState();

}  // namespace vt
