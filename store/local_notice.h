// Messages for the sysop's local screen only ("File Read Error.", "I/O Error....5"): play goes on.
#pragma once

#include <string>

namespace vt {

using LocalNoticeSink = void (*)(const std::string& text);
// The door installs a writer to its local screen; nullptr returns to the default (stderr).
void setLocalNoticeSink(LocalNoticeSink sink);
void localNotice(const std::string& text);

}  // namespace vt
