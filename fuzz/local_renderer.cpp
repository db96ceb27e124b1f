// The local screen's ANSI interpreter and music player over any byte stream: the cursor stays in the
// window, the collected sequence stays bounded, and a tune's time passes on the fuzz clock at once.
#include <cstdlib>

#include "door/local_renderer.h"
#include "fuzz/fuzz_support.h"
#include "platform/local_screen.h"

using namespace vt;

namespace {
void checkScreen() {
  const LocalScreen& s = localScreen();
  if (s.cursorColumn < s.windowLeft || s.cursorColumn > s.windowRight || s.cursorRow < s.windowTop ||
      s.cursorRow > s.windowBottom)
    std::abort();
  if (rendererState().sequenceText.size() > 255) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzEnv::instance();
  resetLocalScreen();
  resetRenderer();
  fuzz::InputReader in(data, size);
  // Sometimes a narrower window, as the status line and chat leave it.
  if (in.byte() & 1) screenSetWindow(in.inRange(1, 80), in.inRange(1, 25), in.inRange(1, 80), in.inRange(1, 25));
  std::string_view stream = in.part();
  for (char c : stream) {
    renderChar(static_cast<uint8_t>(c));
    checkScreen();
  }
  playMusicString(in.part());

  std::string text(in.rest());
  while (!text.empty()) {
    int before = static_cast<int>(text.size());
    int n = takeNumber(text);
    if (n < 0 || static_cast<int>(text.size()) >= before) std::abort();
  }
  return 0;
}
