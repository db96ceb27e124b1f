// Local-only link until the serial, standard I/O and socket links are built.
#include "door/link.h"

namespace vt {

bool linkCarrier(DoorContext& ctx) { return true; }
bool linkByteWaiting(DoorContext& ctx) { return false; }
uint8_t linkReadKey(DoorContext& ctx) { return 0; }
void linkSend(std::string_view bytes, DoorContext& ctx) {}
void discardInput(DoorContext& ctx) {}
void linkClose(DoorContext& ctx) {}
void applyHandshake(DoorContext& ctx) {}

}  // namespace vt
