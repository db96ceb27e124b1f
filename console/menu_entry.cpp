/*
 * Writes a menu entry as coloured pieces in turn, leaving the text's colour in force for later
 * output.
 */
#include "console/menu_entry.h"

#include <string>

#include "door/output.h"

namespace vt {

void menuEntry(std::string_view key, std::string_view text, int colour, DoorContext& ctx) {
  writeText("\x1b[0;1;31m[", ctx);
  writeText("\x1b[0;1;37m" + std::string(key), ctx);
  writeText("\x1b[0;1;31m]", ctx);
  setColour(colour, 0, ctx);
  writeText(text, ctx);
}

}  // namespace vt
