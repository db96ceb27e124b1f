// Temporary files left behind by a program that died while it replaced a file (Env::replaceFile writes
// ".vt<pid>-<n>-<name>" beside the file and renames it over it). A kill -9 or a power cut between the
// two steps leaves the temporary file; every program removes those of dead processes when it starts.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The process id in a temporary file's name, 0 when the name is not one of ours.
int tempFileOwner(std::string_view name);

// Removes the game directory's temporary files whose process is gone; returns how many it removed.
int removeStaleTempFiles();

}  // namespace vt
