// Messages the store writes on the sysop's local screen only ("I/O error...#4", "Removing ..."). The
// door installs a writer to its local screen; until then they go to standard error.
#pragma once

#include <string>
#include <string_view>

namespace vt {

using LocalMessageSink = void (*)(std::string_view line);
void setLocalMessageSink(LocalMessageSink sink);
void writeLocalLine(std::string_view line);

// A file error of an operation whose failures are reported, not fatal: the numbered message.
void reportIoError(std::string_view message);

}  // namespace vt
