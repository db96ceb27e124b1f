// Comport.dta lines with any bytes.
#include <cstdlib>

#include "door/comport_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_text.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : splitTextLines(text)) {
    std::optional<ComportEntry> e = parseComportLine(line);
    // A refused line must not contain "COM" anywhere, so the parser cannot silently drop a line
    // that names a port.
    if (!e) {
      if (line.find("COM") != std::string::npos) std::abort();
      continue;
    }
    if (e->base > 0xFFF) std::abort();  // three hexadecimal digits
    // The device name may never be longer than the line it was read from.
    if (e->device.size() > line.size()) std::abort();
  }
  return 0;
}
