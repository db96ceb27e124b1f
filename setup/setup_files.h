// Files as SETUP sees them: DOS-style patterns and paths (a backslash is a separator), names found
// regardless of letter case, and the copy of one file of the installation.
#pragma once

#include <string>

#include "platform/status.h"

namespace vt::setup {

// Backslashes become slashes.
std::string systemPath(std::string_view path);
// True when a directory search for the pattern finds an entry: "dir\*.*" asks whether the directory
// exists (an empty dir is the current one), a plain name whether the file or directory exists, its
// name matched regardless of case.
bool pathExists(std::string_view pattern);
// The existing entry of `dir` whose name equals `name` regardless of case; empty when there is none.
std::string findNoCase(const std::string& dir, const std::string& name);

// The file an installation copies for a name of the list: "X.EXE" is the program X.
std::string installedName(std::string_view listName);

enum class CopyResult { Copied, SourceMissing, TargetMissing, Failed };
// Copies `source` into `destination`: a directory (ending in a separator, or an existing one) receives
// the file under the source's name, an existing file is replaced. The copy is written beside the target
// and renamed over it, so a failure (a full disk) leaves the old file as it was; the source's
// permission bits go with it, so programs stay runnable. On failure *status says why.
CopyResult copyFile(const std::string& source, const std::string& destination, Status* status);

}  // namespace vt::setup
