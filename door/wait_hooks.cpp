// Placeholders until the parts they belong to are built: each returns at once. The local screen's
// cursor and line are real.
#include "door/wait_hooks.h"

#include "door/local_notice.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"

namespace vt {

void backgroundPoll(DoorContext& ctx) {}
bool backgroundPollActive() { return false; }
int localCursorX() { return screenWhereX(); }
int localCursorY() { return screenWhereY(); }
void showLocalLine(std::string_view text) { localLine(text); }

}  // namespace vt
