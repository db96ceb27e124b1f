// What the caller and the log hear when the universe refuses a write (a full disk, a read-only file).
#pragma once

#include "door/door_context.h"
#include "platform/status.h"

namespace vt {

// Shown as two lines, so that it fits an 80-column screen.
inline constexpr const char* kSaveFailedText = "The universe could not be saved; your last changes are lost.";
inline constexpr const char* kSaveFailedAdvice = "Please tell the sysop.";

// Logs the failure with its file and reason and, while the caller is connected, tells him in plain words.
void reportSaveFailure(const Status& failure, DoorContext& ctx);

}  // namespace vt
