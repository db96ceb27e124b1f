// The serial port on Linux: COM1..COM4 are /dev/ttyS0../dev/ttyS3, COM5..COM8 come from Comport.dta.
// The line is used raw, 8 data bits, no parity, 1 stop bit, at the speed the BBS set; RTS/CTS flow
// control follows the configuration; the carrier is the DCD line. A device without modem lines (a
// pseudo-terminal) has carrier until it hangs up. Closing restores the settings found at opening and
// leaves DTR and RTS raised, so the modem keeps the call when the BBS takes the port back.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

enum OpenPortResult : int {
  kPortOpened = 0,
  kPortNumberBad = 1,      // not 1..8, or 5..8 without a usable Comport.dta line
  kPortNotAnswering = 2,   // no such device, or not a terminal
  kPortAlreadyOpen = 3,
};

// Opens COMn as the caller's link.
int openPort(int n);
// The device of COMn from the port table (after openPort has read Comport.dta for 5..8).
std::string portDevice(int n);
// Parity 0..4 (none, even, odd, space, mark; 7 data bits except for none) and 1 or 2 stop bits.
void setLineFormat(int parity, int stopBits);

}  // namespace vt
