#include "door/door_config.h"

#include <strings.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "door/command_line.h"
#include "door/drop_file.h"
#include "door/local_notice.h"
#include "door/node_config.h"
#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/game_log.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

std::string absoluteGameDir() {
  std::error_code ec;
  fs::path p = fs::absolute(env().gameDir(), ec);
  if (ec) return env().gameDir();
  return p.lexically_normal().string();
}

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The path with each component that does not exist as written replaced by an entry of its directory
// whose name differs only in letter case (DOS names written by a DOS-minded configuration).
fs::path findIgnoringCase(const fs::path& path) {
  fs::path found = path.root_path();
  for (const auto& part : path.relative_path()) {
    fs::path exact = found / part;
    std::error_code ec;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      found = exact;
      continue;
    }
    fs::path match = exact;
    for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, ec), end; !ec && it != end; it.increment(ec)) {
      if (::strcasecmp(it->path().filename().c_str(), part.c_str()) == 0) {
        match = found / it->path().filename();
        break;
      }
    }
    found = match;
  }
  return found;
}

// Something matches "<dir>\*.*": the directory exists and holds at least one entry.
bool directoryHoldsFiles(const std::string& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  return !ec && it != fs::directory_iterator();
}

void halt(DoorSetupResult& r) { r.exitCode = 1; }

}  // namespace

std::string dropFileDirectory(const std::string& configured, bool* fellBack) {
  *fellBack = false;
  std::string path = trimRight(configured);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string base = absoluteGameDir();
  bool dosDrive = path.size() >= 2 && path[1] == ':' &&
                  ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (dosDrive) path.erase(0, 2);
  if (path.empty()) return base;
  fs::path p = path[0] == '/' ? fs::path(path) : fs::path(base) / path;
  p = findIgnoringCase(p.lexically_normal());
  if (dosDrive && !isDirectory(p)) {
    *fellBack = true;
    return base;
  }
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

DoorSetupResult prepareDoorSetup(const std::vector<std::string>& args) {
  DoorSetupResult r;
  DoorSetup& s = r.setup;
  DoorConfig& cfg = s.config;

  // Step 1: the start values.
  cfg.doorFileDir = absoluteGameDir();
  cfg.rtsHandshake = true;
  cfg.ctsHandshake = true;
  // A configuration that names no time limit leaves the caller the hour a local run gets.
  cfg.timeLimit = 60;

  // Step 2: the command line.
  CommandLine cl = parseCommandLine(args);
  s.launch.stdioLink = cl.stdioLink;
  s.nodeNumber = cl.nodeNumber;
  s.namedRun = cl.namedRun;
  if (cl.namedRun) {
    cfg.userName = cl.userName;
    cfg.bbsName = "DOS";
    cfg.timeLimit = 60;
    cfg.minutesUsed = 0;
    s.local = true;
    s.lineSpeed = 0;
  }

  // Step 3: the node configuration file.
  s.configName = nodeConfigName(s.nodeNumber);
  std::string text;
  if (!env().fileExists(s.configName) || !readWholeFile(s.configName, &text).ok()) {
    r.notices.push_back("");
    r.notices.push_back(s.configName + " File Not Found ... Execution Halted.");
    if (!cl.namedRun) r.notices.push_back("To Run Local type \"VT4471 Your Name\"");
    halt(r);
    return r;
  }

  // Step 4.
  DropFileLayout layout;
  int badLine = 0;
  int pending = parseNodeConfig(text, cl.namedRun, s, layout, &badLine);
  if (cl.charset != CharsetChoice::Detect) s.charset = cl.charset;
  // Which line is wrong, so the sysop need not guess from the classic message that follows.
  std::string badLineNote = pending != 0 ? s.configName + " line " + std::to_string(badLine) + " must hold a number" : "";

  // Steps 5 to 11: the drop file.
  if (!cl.namedRun) {
    std::string dir = dropFileDirectory(cfg.doorFileDir, &r.dropDirFellBack);
    if (directoryHoldsFiles(dir)) {
      std::string shown = dir + (dir.back() == '/' ? "" : "/") + layout.fileName;
      std::string content;
      bool opened = pending == 0 && !layout.fileName.empty() && env().fileExists(shown) &&
                    readWholeFile(shown, &content).ok();
      if (!opened) {
        // The configuration error is the cause; name it before the report of the drop file.
        if (pending != 0) {
          r.notices.push_back("I/O Error...." + std::to_string(pending));
          r.notices.push_back(badLineNote);
        }
        r.notices.push_back("");
        r.notices.push_back("No USER file " + shown + " ... Execution Halted ");
        r.notices.push_back("To Run Local type \"VT4471 Your Name\" ");
        halt(r);
        return r;
      }
      s.dropFilePath = env().resolve(shown);
      DropFileValues d = parseDropFile(content, layout, layout.fileName, shown);
      if (d.forcesLocal) s.local = true;
      s.launch.commType = d.commType;
      s.launch.socketHandle = d.socketHandle;
      // A name of blanks names nobody.
      cfg.userName = trimRight(d.userName).empty() ? std::string() : d.userName;
      s.lineSpeed = d.lineSpeed;
      if (d.speedUnreadable) r.notices.push_back("Error Reading Baud Rate from Door file...");
      if (!d.numberError.ok()) {
        r.stopError = d.numberError;
        return r;
      }
      if (d.timeLimit) cfg.timeLimit = *d.timeLimit;
      if (d.minutesUsed) cfg.minutesUsed = *d.minutesUsed;
    }
  }

  // Step 12.
  if (pending != 0) {
    r.notices.push_back("I/O Error...." + std::to_string(pending));
    r.notices.push_back(badLineNote);
  }
  // The caller on standard input and output is remote whatever the drop file says of the link.
  if (s.launch.stdioLink) s.local = false;
  return r;
}

void readDoorSetup(const std::vector<std::string>& args, DoorSetup& out) {
  DoorSetupResult r = prepareDoorSetup(args);
  setNotesToStandardError(r.setup.launch.stdioLink);
  LogIdentity& id = logIdentity();
  id.node = r.setup.nodeNumber;
  id.caller = trimRight(r.setup.config.userName.str());
  for (const auto& line : r.notices) localNote(line);
  if (r.exitCode >= 0) {
    std::string reason;
    for (const auto& line : r.notices)
      if (!trimRight(line).empty()) reason += (reason.empty() ? "" : " / ") + trimRight(line);
    logFailure("stopped: " + reason);
    std::fflush(nullptr);
    std::exit(r.exitCode);
  }
  if (!r.stopError.ok()) stopWithRuntimeError(r.stopError);
  out = r.setup;
}

}  // namespace vt
