// Writing a new universe: every file is first made in a staging directory inside the game directory
// and only then moved into place, so a failure while writing (a full disk, a refused file) leaves the
// old game as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "worldgen/universe.h"

namespace vt::worldgen {

// The staging directory, relative to the game directory.
inline constexpr const char* kStagingDir = "Worldgen.new";

// The files a universe consists of, Galaxy.dta last: Galaxies.dta and <Kind>.dta / <Kind>.ndx of kinds
// 1 to 7, then Galaxy.dta.
std::vector<std::string> universeFileNames();

// Creates the staging directory afresh (a leftover one is removed) and writes the universe into it,
// each file flushed to disk.
Status stageUniverse(const Universe& u);

// Refuses, before anything changes, when a file name of the universe is taken by something that is not
// a plain file (a directory of the same name).
Status checkUniverseTargets();

// Marks the staged universe complete (a marker file in the staging directory, flushed with the
// directory). From here on the reset goes forward: should it be interrupted, the next start of Worldgen
// or of a door finishes it (finishInterruptedReset), so the game directory holds the old universe or
// the new one, never a mix. A staging directory without the marker is a leftover to remove.
Status commitStaging();
inline constexpr const char* kInstallMarker = "INSTALL.RDY";

// Whether a committed reset has not been finished.
bool resetInterrupted();

// Moves the committed staged universe over the game's, clearing the played state (players, news, ...)
// and the free-number lists (.del, .tmp) of kinds 1 to 7, then removes the marker and the staging
// directory. Galaxy.dta is removed first and moved in last. Every case variant of a name is replaced.
// Any step may be run again after an interruption.
Status installUniverse();

// installUniverse when a committed reset was interrupted; nothing otherwise. The caller holds the
// universe lock exclusively.
Status finishInterruptedReset();

// Removes the staging directory and what it holds.
void removeStaging();

// Removes every file of the game directory whose name equals `name` regardless of case; directories are
// left alone. Missing files are no error.
Status removeAllCaseVariants(const std::string& name);

}  // namespace vt::worldgen
