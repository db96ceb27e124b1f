#include "store/universe_check.h"

#include <memory>

#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_record.h"

namespace vt {

namespace {

// The size of a game-directory file; false when it is missing or cannot be opened.
bool fileSize(const std::string& name, uint64_t* size) {
  if (!env().fileExists(name)) return false;
  std::unique_ptr<File> f;
  if (!env().openFile(name, {.lock = LockMode::Shared}, &f).ok()) return false;
  return f->size(size).ok();
}

}  // namespace

bool universeIsPlayable(std::string* why) {
  uint64_t size = 0;
  if (!fileSize("Galaxy.dta", &size)) {
    *why = "Galaxy.dta is missing: the universe is not complete (run Worldgen).";
    return false;
  }
  if (size != kGalaxyFileSize) {
    *why = "Galaxy.dta has " + std::to_string(size) + " bytes, a whole map has " + std::to_string(kGalaxyFileSize) +
           " (restore it from a backup or run Worldgen).";
    return false;
  }
  for (ObjectKind k : {ObjectKind::Ship, ObjectKind::Port, ObjectKind::Starbase, ObjectKind::Planet}) {
    if (!env().fileExists(kindFileName(k, "dta"))) {
      *why = kindFileName(k, "dta") + " is missing: the universe is not complete (run Worldgen).";
      return false;
    }
  }
  if (env().fileExists("Player.dta")) {
    if (!fileSize("Player.dta", &size)) {
      *why = "Player.dta cannot be read.";
      return false;
    }
    // An empty file is a first login's making of it cut short: the game starts with no players.
    if (size > 0 && size < kPlayerFileSize) {
      *why = "Player.dta has " + std::to_string(size) + " bytes, the player file has " +
             std::to_string(kPlayerFileSize) + " (restore it from a backup, or remove it to start with no players).";
      return false;
    }
  }
  return true;
}

}  // namespace vt
