// Reading the door's setup at start-up: the command line, the node configuration file and the drop file
// the BBS wrote for this caller.
//
// The node configuration file (Vt4471.CFG, or Vt4471<n>.cfg for nodes 1 to 8), one value a line:
//    1 reserved        2 serial port      3 line speed       4 sysop's name     5 BBS name
//    6 drop-file directory (DOS or Linux path)               7 drop-file name
//    8 first-name line 9 last-name line  10 speed line
//   11 time-limit line, and the minutes when that line number is 0
//   12 minutes-used line, and the minutes when that line number is 0
//   13 RTS 1/0        14 CTS 1/0         15 empty
//   16 (optional) the caller's character set: UTF8, CP437, or blank to find out at login
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "door/charset.h"
#include "door/door_context.h"
#include "door/launch_options.h"
#include "platform/status.h"

namespace vt {

// Where the caller's values stand in the drop file (configuration lines 7 to 12). A line number of 0 or
// 1 for the name and speed lines means line 1; for the time lines it means "not from the drop file".
struct DropFileLayout {
  std::string fileName;      // up to 13 characters
  int firstNameLine = 7;
  int lastNameLine = 8;
  int speedLine = 5;
  int timeLimitLine = 12;
  int minutesUsedLine = 0;
};

// Everything start-up hands on to the link set-up.
struct DoorSetup {
  DoorConfig config;
  uint8_t comPort = 0;
  int32_t lineSpeed = 0;
  bool local = false;
  uint8_t nodeNumber = 0;
  bool namedRun = false;      // the caller's name came from the command line
  LaunchOptions launch;
  CharsetChoice charset = CharsetChoice::Detect;  // node configuration line 16, then the command line
  std::string configName;     // the node configuration file that was read
  std::string dropFilePath;   // the drop file that was read (empty when none was)
};

struct DoorSetupResult {
  DoorSetup setup;
  // Lines for the local screen, in order ("" is an empty line).
  std::vector<std::string> notices;
  // 1 when a required file is missing and the program must stop; -1 to go on.
  int exitCode = -1;
  // A drop-file line that must hold a number holds text: the program stops with this error.
  Status stopError;
  // A DOS drive path on configuration line 6 that does not exist here was replaced by the game
  // directory.
  bool dropDirFellBack = false;
};

// The whole reading, without side effects on the screen or the process: tests call this.
DoorSetupResult prepareDoorSetup(const std::vector<std::string>& args);

// Start-up's entry: reads everything, writes the notices on the local screen and ends the program
// when a required file is missing (exit code 1) or a drop-file number is unreadable (its error number).
void readDoorSetup(const std::vector<std::string>& args, DoorSetup& out);

// The directory configuration line 6 names, as a path on this system. Backslashes are separators; a
// name that differs only in letter case is found; a path with a DOS drive letter that does not exist
// here falls back to the game directory (*fellBack is then set).
std::string dropFileDirectory(const std::string& configured, bool* fellBack);

}  // namespace vt
