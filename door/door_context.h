// The caller's link and the configuration of one run: the record nearly every routine that talks to the
// caller receives as its last argument.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pstring.h"

namespace vt {

// Node configuration and caller data of the run.
struct DoorConfig {
  PString<25> sysopName;
  PString<25> userName;       // properName form: words capitalised, blank-padded to 25
  PString<255> bbsName;
  PString<255> doorFileDir;
  PString<255> reservedLine;
  int16_t minutesUsed = 0;
  int16_t startMinute = 0;    // minute of the day the caller entered the game
  int16_t timeLimit = 0;      // minutes the caller may stay
  bool ctsHandshake = false;
  bool rtsHandshake = false;
};

// The terminal description of vt4471.EMU: one 88-byte record.
struct TerminalEmulation {
  static constexpr int kFileSize = 88;
  PString<3> leadIn;           // offset 21
  uint8_t coordOffset = 0;     // 25
  bool coordAsText = false;    // 26
  bool columnFirst = false;    // 27
  PString<17> cursorTemplate;  // 28: byte 224 and byte 225 mark the two coordinates
  PString<2> clearScreenCode;  // 46
  bool clearUpFlag = false;    // 49 (first byte)
  bool clearDownFlag = false;  // 52 (first byte)
  PString<2> clearLineCode;    // 55
  PString<11> colourTemplate;  // 58: byte 224 and byte 225 mark foreground and background codes
  PString<8> scrollLeadIn;     // 70
  bool deleteLineFlag = false; // 79
};

struct DoorContext {
  uint8_t comPort = 0;          // 1..8; 0 = local console
  int32_t lineSpeed = 0;        // bit/s; 0 in a local run
  bool isLocal = true;
  bool colourEnabled = false;
  TerminalEmulation emulation;
  DoorConfig config;
  bool hotKeys = false;
  bool chatRequested = false;
  bool hangUp = false;
  uint8_t nodeNumber = 0;
  uint16_t shownSpeed = 0;
  bool menusOn = false;
  uint8_t savedX = 1, savedY = 1;
  bool ansiSound = false;
};

}  // namespace vt
