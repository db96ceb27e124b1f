// Where the bytes for the caller go. Normally the link (door/link.h); a test installs its own sink to
// see exactly what the caller would receive.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "door/door_context.h"

namespace vt {

using RemoteSink = std::function<void(std::string_view bytes)>;
// Replaces the link as the receiver of remote output; an empty sink returns to the link.
void setRemoteSink(RemoteSink sink);
// Replaces the link as the source of the caller's bytes for the terminal test; empty functions return
// to the link.
struct RemoteSource {
  std::function<bool()> byteWaiting;
  std::function<uint8_t()> readByte;
};
void setRemoteSource(RemoteSource source);

// Sends to the sink or the link (the caller has checked that the run is not local).
void deliverRemote(std::string_view bytes, DoorContext& ctx);

}  // namespace vt
