// Picture files with any bytes: the guard lets nothing land outside the viewscreen. The clipped lines
// are drawn on the local screen as the sector display sends them, and every cell outside the window
// must be as it was.
#include <cstdlib>

#include "door/local_renderer.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_text.h"
#include "platform/local_screen.h"
#include "ship/console_geometry.h"
#include "ship/picture_file.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzEnv::instance();
  fuzz::InputReader in(data, size);
  const int section = in.inRange(0, 15);
  const PictureWindow window{console::kInsideLeft, console::kInsideRight, console::kInsideTop,
                             console::kInsideBottom};
  const int startRow = in.inRange(window.top - 2, window.bottom + 2);
  std::vector<std::string> lines = splitTextLines(in.rest());
  std::optional<std::vector<std::string>> body = findPictureSection(lines, section);
  if (!body) return 0;
  if (body->size() > lines.size()) std::abort();

  std::vector<std::string> out = clipPicture(*body, startRow, 1, window);
  if (out.size() > body->size()) std::abort();

  resetLocalScreen();
  resetRenderer();
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) screenPut(c, r, '.', 0x07);
  const LocalScreen before = localScreen();
  screenGotoXY(1, startRow);
  for (const std::string& line : out) {
    renderText(line);
    renderText("\r\n");
  }
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      bool inside = r >= window.top && r <= window.bottom && c >= window.left && c <= window.right;
      if (!inside && !(localScreen().at(c, r) == before.at(c, r))) std::abort();
    }
  return 0;
}
