// Placeholders until the parts they belong to are built: each returns at once. The local screen's
// cursor and line are real; the background events live in ship/background_events.cpp.
#include "door/wait_hooks.h"

#include "door/local_notice.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"

namespace vt {

void sysopKey(DoorContext& ctx) { readLocalKey(); }  // the scan code belongs to the handler
void showKeyHelp(DoorContext& ctx) {}
void drawStatusLine(DoorContext& ctx) {}
void runChat(DoorContext& ctx) { ctx.chatRequested = false; }
int localCursorX() { return screenWhereX(); }
int localCursorY() { return screenWhereY(); }
void showLocalLine(std::string_view text) { localLine(text); }

}  // namespace vt
