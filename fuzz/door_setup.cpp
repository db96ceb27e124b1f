// The whole start-up reading (command line, node configuration file, drop file) over a game directory
// whose files hold any bytes. Line 6 of the configuration is replaced by one of a few directories inside
// the game directory and line 7 loses its slashes, so that the run never reads a file outside it (a
// device such as /dev/tty would block).
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "door/door_config.h"
#include "door/text_format.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_text.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzEnv& e = fuzz::FuzzEnv::instance();
  e.reset();
  fuzz::InputReader in(data, size);
  const uint8_t argsKind = in.byte();
  const uint8_t dirKind = in.byte();
  std::string_view argText = in.part();
  std::string config(in.part());
  std::string_view drop = in.rest();

  std::vector<std::string> args;
  switch (argsKind % 5) {
    case 0: break;
    case 1: args = {"/NODE", std::to_string(argsKind % 10)}; break;
    case 2: args = {"/STDIO"}; break;
    case 3: args = {"john", "smith"}; break;
    default: {
      std::string word;
      for (char c : argText) {
        if (c == ' ') {
          if (!word.empty()) args.push_back(word);
          word.clear();
        } else {
          word += c;
        }
      }
      if (!word.empty()) args.push_back(word);
    }
  }

  // Where the drop file lies.
  static const char* const kDirs[] = {"", "drop", "DROP\\", "c:\\bbs\\node1", "Drop/", "."};
  const std::string dirLine = kDirs[dirKind % 6];
  ::mkdir((e.path() + "/drop").c_str(), 0700);
  std::vector<std::string> lines = splitTextLines(config);
  if (lines.size() < 7) lines.resize(7);
  lines[5] = dirLine;
  std::erase(lines[6], '/');
  std::string rebuilt;
  for (const auto& l : lines) rebuilt += l + ((dirKind & 0x80) ? "\n" : "\r\n");
  if (dirKind & 0x40) rebuilt.pop_back();  // no final line end

  CommandLine cl = parseCommandLine(args);
  e.put(nodeConfigName(cl.nodeNumber), rebuilt);
  std::string dropName = trimRight(lines[6]).substr(0, 13);
  if (!dropName.empty() && dropName != "." && dropName != "..") {
    const bool inDrop = dirLine.size() > 1 && dirLine != "c:\\bbs\\node1";
    e.put((inDrop ? "drop/" : "") + dropName, drop);
    if (!inDrop) e.put("other.txt", "x");  // the game directory holds files: the drop file is read
    else e.put("drop/other.txt", "x");
  }

  DoorSetupResult r = prepareDoorSetup(args);
  if (r.exitCode != -1 && r.exitCode != 1) std::abort();
  if (!r.stopError.ok() && r.stopError.code != 106) std::abort();
  if (r.setup.config.userName.size() > 25) std::abort();
  return 0;
}
