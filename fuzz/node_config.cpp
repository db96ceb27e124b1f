// The node configuration file and the drop file it points at, parsed from any bytes. The values that
// come out must stay within what the rest of start-up relies on.
#include <cstdlib>

#include "door/drop_file.h"
#include "door/node_config.h"
#include "fuzz/fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader in(data, size);
  const bool namedRun = in.byte() & 1;
  std::string_view config = in.part();
  std::string_view drop = in.rest();

  DoorSetup setup;
  DropFileLayout layout;
  int error = parseNodeConfig(config, namedRun, setup, layout);
  if (error != 0 && error != 106) std::abort();
  if (layout.fileName.size() > 13) std::abort();
  if (layout.firstNameLine < 1 || layout.lastNameLine < 1 || layout.speedLine < 1) std::abort();

  // The drop file as each kind of BBS names it.
  static const char* const kNames[] = {"DORINFO1.DEF", "CHAIN.TXT", "DOOR.SYS", "door32.sys", ""};
  for (const char* name : kNames) {
    std::string_view fileName = *name ? std::string_view(name) : std::string_view(layout.fileName);
    DropFileValues v = parseDropFile(drop, layout, fileName, "/bbs/node1/DROP");
    if (v.userName.size() > 25 || v.lineSpeed < 0) std::abort();
    if (v.timeLimit && *v.timeLimit < 0) std::abort();
    if (v.minutesUsed && *v.minutesUsed < 0) std::abort();
    if (v.commType < kDoor32Unknown || v.commType > kDoor32Telnet) std::abort();
    if (!v.numberError.ok() && v.numberError.code != 106) std::abort();
  }
  return 0;
}
