// Until the serial, standard I/O and socket links exist, no port opens and every run is local.
#include "door/link_setup.h"

namespace vt {

bool openLinkForPort(uint8_t port, DoorContext& ctx) { return false; }

}  // namespace vt
