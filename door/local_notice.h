// Text for the sysop only: written to the local screen, never sent to the caller. Used before the link
// exists and after it is closed.
#pragma once

#include <string_view>

namespace vt {

void localText(std::string_view text);
void localLine(std::string_view text);
// Sets the local screen's text colour (0..15 on 0..7).
void localColour(int foreground, int background);

}  // namespace vt
