/*
 * Replaces the universe files in a way that can be resumed after an interruption. stageUniverse
 * writes the full set into the staging directory, commitStaging adds the marker, and
 * installUniverse clears the old game and moves the staged files in. Until the marker exists the
 * old game is untouched and the staged files can simply be dropped; after that old files may be
 * gone, and finishInterruptedReset carries the install forward. The calls must come in this order,
 * with checkUniverseTargets before the commit.
 */
#include "worldgen/universe_files.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/object_store.h"
#include "worldgen/reset.h"

namespace vt::worldgen {

namespace {

// Black holes are left out because they have no record file. Staging, checks and install all go by
// this list, so they agree on the files.
constexpr ObjectKind kFileKinds[] = {ObjectKind::Ship, ObjectKind::Port,  ObjectKind::Starbase, ObjectKind::Planet,
                                     ObjectKind::Mine, ObjectKind::Probe, ObjectKind::Seeker};

std::string staged(const std::string& name) { return std::string(kStagingDir) + "/" + name; }

std::filesystem::path stagingPath() { return std::filesystem::path(env().gameDir()) / kStagingDir; }

// Syncs before returning, so the staged files have been flushed by the time commitStaging writes
// the marker.
Status writeStagedFile(const std::string& name, const void* data, std::size_t size) {
  std::unique_ptr<File> f;
  OpenOptions o;
  o.write = o.create = o.truncate = true;
  o.lock = LockMode::Exclusive;
  if (Status s = env().openFile(staged(name), o, &f); !s) return s;
  if (Status s = f->writeAt(0, data, size); !s) return s;
  return f->sync();
}

Status writeStagedText(const std::string& name, const std::vector<std::string>& lines) {
  std::string text = joinDosLines(lines);
  return writeStagedFile(name, text.data(), text.size());
}

// The extension must not be empty: substr(1) drops the dot and throws on an empty view.
std::string kindFile(ObjectKind kind, std::string_view dotExt) { return kindFileName(kind, dotExt.substr(1)); }

Status stageKind(const Universe& u, ObjectKind kind) {
  std::vector<uint8_t> bytes;
  std::size_t n = u.count(kind);
  if (toInt(kind) <= 4) {
    bytes.resize(n * ObjectRecord::kSize);
    for (std::size_t i = 0; i < n; ++i)
      encodeObjectRecord(u.objects[toInt(kind)][i], bytes.data() + i * ObjectRecord::kSize);
  } else {
    bytes.resize(n * DeviceRecord::kSize);
    for (std::size_t i = 0; i < n; ++i)
      encodeDeviceRecord(u.devices[toInt(kind)][i], bytes.data() + i * DeviceRecord::kSize);
  }
  if (Status s = writeStagedFile(kindFile(kind, ".dta"), bytes.data(), bytes.size()); !s) return s;
  return writeStagedText(kindFile(kind, ".ndx"), {std::to_string(n)});
}

bool isDirectory(const std::string& name) {
  struct stat st;
  return ::stat(env().resolve(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<std::string> universeFileNames() {
  std::vector<std::string> names{"Galaxies.dta"};
  for (ObjectKind k : kFileKinds) {
    names.push_back(kindFile(k, ".dta"));
    names.push_back(kindFile(k, ".ndx"));
  }
  // Last, because installUniverse moves files in this order and the map should appear only after
  // the records it points to.
  names.push_back("Galaxy.dta");
  return names;
}

Status stageUniverse(const Universe& u) {
  // This also deletes the marker and files of an interrupted reset, so one that is to be finished
  // must be finished before.
  removeStaging();
  std::error_code ec;
  // A directory that removeStaging could not delete gives false without an error code, and is
  // reported as EEXIST.
  if (!std::filesystem::create_directory(stagingPath(), ec) || ec)
    return Status::fromErrno(ec ? ec.value() : EEXIST, "create directory", kStagingDir);
  for (ObjectKind k : kFileKinds)
    if (Status s = stageKind(u, k); !s) return s;
  std::vector<std::string> names{u.headerLine};
  names.insert(names.end(), u.galaxyNames.begin(), u.galaxyNames.end());
  if (Status s = writeStagedText("Galaxies.dta", names); !s) return s;
  std::vector<uint8_t> map(kGalaxyFileSize);
  for (int g = 0; g < kGalaxies; ++g) encodeGalaxyCells(u.galaxies[g], map.data() + g * kGalaxyBlockSize);
  return writeStagedFile("Galaxy.dta", map.data(), map.size());
}

// Removal skips directories, so one with a target's name would stop the install after old files
// had gone; it is found here instead.
Status checkUniverseTargets() {
  std::vector<std::string> names = universeFileNames();
  for (ObjectKind k : kFileKinds) {
    names.push_back(kindFile(k, ".del"));
    names.push_back(kindFile(k, ".tmp"));
  }
  for (const std::string& name : names)
    if (isDirectory(name)) return Status::error(kAccessDenied, "replace", name);
  return {};
}

// A case-sensitive file system can hold Player.dta and PLAYER.DTA side by side, so the loop does
// not stop at the first match.
Status removeAllCaseVariants(const std::string& name) {
  for (const std::string& entry : env().listDir()) {
    if (::strcasecmp(entry.c_str(), name.c_str()) != 0 || isDirectory(entry)) continue;
    if (Status s = env().removeFile(entry); !s && s.code != kFileNotFound) return s;
  }
  return {};
}

Status commitStaging() {
  std::string marker = staged(kInstallMarker);
  if (Status s = writeStagedFile(kInstallMarker, "ready\r\n", 7); !s) return s;
  // The marker and every staged file reach the disk before the first old file goes.
  std::string dir = (stagingPath()).string();
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

bool resetInterrupted() { return env().fileExists(staged(kInstallMarker)); }

// The old map goes first and the new one comes last, so a half-done install has no map. On a rerun
// after the map was moved, the first step is skipped and the new map survives.
Status installUniverse() {
  // Each step can run again after an interruption: a staged file is moved in only while it is still
  // in the staging directory, and the marker goes last.
  if (env().fileExists(staged("Galaxy.dta")))
    if (Status s = removeAllCaseVariants("Galaxy.dta"); !s) return s;
  if (Status s = clearPlayedState(); !s) return s;
  for (ObjectKind k : kFileKinds) {
    if (Status s = removeAllCaseVariants(kindFile(k, ".del")); !s) return s;
    if (Status s = removeAllCaseVariants(kindFile(k, ".tmp")); !s) return s;
  }
  for (const std::string& name : universeFileNames()) {
    // An earlier run has already moved this file; going on would delete the new one.
    if (!env().fileExists(staged(name))) continue;
    if (Status s = removeAllCaseVariants(name); !s) return s;
    if (Status s = env().renameFile(staged(name), name); !s) return s;
  }
  // The renames reach the disk together with the files they name.
  if (int dfd = ::open(env().gameDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Without the marker a later run would not resume, so it must outlast the moves.
  if (Status s = env().removeFile(staged(kInstallMarker)); !s && s.code != kFileNotFound) return s;
  removeStaging();
  return {};
}

Status finishInterruptedReset() {
  if (!resetInterrupted()) return {};
  return installUniverse();
}

void removeStaging() {
  std::error_code ec;
  std::filesystem::remove_all(stagingPath(), ec);
}

}  // namespace vt::worldgen
