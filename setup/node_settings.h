// The settings of one BBS node as SETUP edits them, and their file: Vt4471.CFG for node 0 and
// Vt4471<n>.cfg for nodes 1 to 8, the file the door reads at start-up (door/node_config.h), one value a
// line with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace vt::setup {

inline constexpr size_t kSettingTextMax = 25;

struct NodeSettings {
  std::string reservedLine;  // carried through unchanged; the game does not use it
  int16_t comPort = 1;
  int32_t lineSpeed = 2400;
  std::string sysopName = "Pat Sysop";
  std::string bbsName = "Nightside BBS";
  std::string doorFileDir = "C:\\BBS\\Vt4471";
  std::string userFileName = "Dorinfo1.DEF";
  int16_t firstNameLine = 7;
  int16_t lastNameLine = 8;
  int16_t speedLine = 5;
  int16_t timeLimitLine = 12;
  int16_t defaultTimeLimit = 0;   // minutes, used when timeLimitLine is 0
  int16_t timeUsedLine = 0;
  int16_t defaultTimeUsed = 3;    // minutes, used when timeUsedLine is 0
  bool rtsHandshake = true;
  bool ctsHandshake = true;
};

// SETUP's editing state: the node whose file is open and its settings. `loaded` says whether any node's
// settings were loaded since start-up (before that the sysop's name counts as empty).
struct NodeEditing {
  uint8_t nodeNumber = 0;
  NodeSettings settings;
  bool loaded = false;
};
NodeEditing& nodeEditing();
void resetNodeEditing();

// "Vt4471.CFG" for node 0, "Vt4471<n>.cfg" for nodes 1 to 8.
std::string nodeFileName(int node);

// Reads the file's text over the defaults. A line that must hold a number and does not stops the
// reading there: the result is the invalid-number error naming the line, and the lines before it stay
// read.
Status parseNodeSettings(std::string_view text, NodeSettings* settings, int* badLine);
std::string formatNodeSettings(const NodeSettings& settings);

// The defaults, then the node's file when it exists (nodeEditing()). An unreadable file or a bad line
// comes back as the error; the settings then hold what could be read over the defaults.
Status loadNodeSettings(int* badLine = nullptr);
// Writes the node's file whole (temporary file and rename): a failure leaves the old file as it was.
Status saveNodeSettings();

// The sysop's name as the programs SETUP starts receive it: empty until settings have been loaded.
std::string currentSysopName();

}  // namespace vt::setup
