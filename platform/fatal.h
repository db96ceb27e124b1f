// Ending the program on a run-time error: a one-line message on the local screen, then the exit code.
#pragma once

#include <string>

#include "platform/status.h"

namespace vt {

// Where the one-line message goes; the door installs a writer to its local screen. Default: stderr.
using FatalMessageSink = void (*)(const std::string& line);
void setFatalMessageSink(FatalMessageSink sink);

// "Runtime error 2 (file not found) on open of Galaxy.dta", then exit(code). Exit handlers run, so the
// terminal is restored.
[[noreturn]] void stopWithRuntimeError(const Status& status);

}  // namespace vt
