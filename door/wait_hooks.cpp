// The local screen's
// cursor and line are real; the background events live in ship/background_events.cpp.
#include "door/wait_hooks.h"

#include "door/local_notice.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"

namespace vt {

int localCursorX() { return screenWhereX(); }
int localCursorY() { return screenWhereY(); }
void showLocalLine(std::string_view text) { localLine(text); }

}  // namespace vt
