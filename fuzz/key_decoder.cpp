// The local keyboard's decoder over any bytes and timings: every key it gives is a plain byte or a 0
// followed by a scan code, and a pending ESC always settles.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/key_decoder.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader in(data, size);
  KeyDecoder d;
  int64_t now = 1000;
  std::size_t keys = 0;
  auto drain = [&] {
    while (d.hasKey()) {
      uint8_t k = d.take();
      ++keys;
      if (k == 0) {
        if (!d.hasKey() || d.take() == 0) std::abort();  // an extended key is never cut
        ++keys;
      }
    }
  };
  while (true) {
    uint8_t control = in.byte();
    std::string_view chunk = in.part();
    if (chunk.empty() && control == 0) break;
    for (char c : chunk) d.feed(static_cast<uint8_t>(c), now);
    drain();
    now += control & 0x3F;  // sometimes within the ESC delay, sometimes beyond it
    if (control & 0x40) d.settle(now);
    int wait = d.msUntilSettled(now);
    if (wait < -1 || wait > KeyDecoder::kEscapeDelayMs) std::abort();
    drain();
  }
  now += KeyDecoder::kEscapeDelayMs;
  d.settle(now);
  drain();
  if (d.msUntilSettled(now) > 0) std::abort();  // nothing may wait forever once the delay passed
  if (keys > 2 * size + 2) std::abort();
  return 0;
}
