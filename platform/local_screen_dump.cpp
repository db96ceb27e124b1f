/*
 * Saves the local screen to the file named by an environment variable. Setup runs first and stores
 * the path; the exit hook and the polled signal request then both end in the same writer.
 */
#include "platform/local_screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/hangup_signals.h"
#include "platform/local_screen.h"

namespace vt {

namespace {
std::string gPath;
bool gSetUp = false;
// Numbers the dumps of this run and is separate from the screen's own generation.
int gGeneration = 0;
}  // namespace

void setUpLocalScreenDump() {
  if (gSetUp) return;
  gSetUp = true;
  const char* path = std::getenv("VT4471_SCREEN_DUMP");
  if (!path || !*path) return;
  gPath = path;
  installHangupSignals();
  std::atexit(writeLocalScreenDump);
}

void serveLocalScreenDumpRequest() {
  if (!dumpRequested()) return;
  // Cleared before writing, so a request arriving during the write stays pending for the next
  // call.
  clearDumpRequest();
  writeLocalScreenDump();
}

void writeLocalScreenDump() {
  if (gPath.empty()) return;
  std::string out = "generation " + std::to_string(++gGeneration) + "\n";
  const LocalScreen& s = localScreen();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) out.push_back(static_cast<char>(s.at(col, row).character));
    out.push_back('\n');
  }
  static const char kHex[] = "0123456789abcdef";
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      uint8_t a = s.at(col, row).attribute;
      // High nibble first: attribute 0x1F becomes "1f".
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 15]);
    }
    out.push_back('\n');
  }
  std::string tmp = gPath + ".tmp";
  if (FILE* f = std::fopen(tmp.c_str(), "wb")) {
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose() comes first in the test so that it runs even after a short write; it can also
    // report a failed flush. Either failure leaves the previous dump in place.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::rename(tmp.c_str(), gPath.c_str());
  }
}

}  // namespace vt
