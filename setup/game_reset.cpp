/*
 * Replaces the game's universe with a new one after keeping a copy of the old. gameReset asks for
 * confirmation, takes the universe lock, copies the data files with backupGameData, lets go of the
 * lock and then runs Worldgen. The order matters: a failed lock or backup ends the reset before
 * Worldgen starts. The folder name returned by the backup is empty when there was nothing to copy,
 * and the later messages choose their wording by that.
 */
#include "setup/game_reset.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/env.h"
#include "platform/terminal_painter.h"
#include "platform/visit_lock.h"
#include "setup/node_settings.h"
#include "setup/run_program.h"
#include "setup/setup_files.h"
#include "setup/setup_input.h"
#include "setup/setup_screen.h"
#include "store/object_store.h"
#include "worldgen/reset.h"
#include "worldgen/universe_files.h"

namespace vt::setup {

namespace fs = std::filesystem;

std::vector<std::string> gameDataFiles() {
  std::vector<std::string> names = worldgen::universeFileNames();
  // The "del" and "tmp" files belong to the object kinds numbered 1 to 7.
  for (int k = 1; k <= 7; ++k) {
    names.push_back(kindFileName(static_cast<ObjectKind>(k), "del"));
    names.push_back(kindFileName(static_cast<ObjectKind>(k), "tmp"));
  }
  for (const std::string& n : worldgen::playedStateFiles()) names.push_back(n);
  names.push_back("Vt4471.HOF");
  names.push_back("Datefil.Dat");
  return names;
}

Status backupGameData(std::string* folder) {
  folder->clear();
  // Every entry of the directory that is a data file under any letter case.
  std::vector<std::string> wanted = gameDataFiles();
  // Holds the names as spelled on disk, not as listed, so the files can be opened where letter
  // case counts and the copies keep their spelling.
  std::vector<std::string> present;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string name = it->path().filename().string();
    for (const std::string& w : wanted)
      if (::strcasecmp(name.c_str(), w.c_str()) == 0) present.push_back(name);
  }
  if (ec) return Status::fromErrno(ec.value(), "list", ".");
  if (present.empty()) return {};

  WallTime t = env().now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "Backup-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string name = stamp;
  // If a second backup falls within the same second, it gets "-2" after the stamp, then "-3", and
  // so on.
  for (int n = 2; fs::exists(name, ec); ++n) name = std::string(stamp) + "-" + std::to_string(n);
  // create_directory also returns false, with no error set, when the directory already exists;
  // EEXIST stands in for that case.
  if (!fs::create_directory(name, ec)) return Status::fromErrno(ec ? ec.value() : EEXIST, "create directory", name);
  for (const std::string& file : present) {
    Status s;
    // One file that cannot be copied gives up the whole backup. *folder is set only after the last
    // copy, so it stays empty here.
    if (copyFile(file, name + "/", &s) != CopyResult::Copied) {
      fs::remove_all(name, ec);
      return s;
    }
  }
  *folder = name;
  return {};
}

bool confirmReset() {
  SavedScreen saved;
  saveScreen(saved);
  drawBox(20, 7, 30, 3, kYellow, kGreen);
  putText(22, 8, "Confirm Game Reset", kWhite, kGreen);
  putText(22, 10, "<Enter>=Confirm..or <Esc>", kWhite, kGreen);
  showPointer();
  SetupInput in = waitInput(true, true);
  // A click counts as the key last read: none, so it confirms; keys typed meanwhile are read too.
  uint8_t last = in.kind == SetupInput::Kind::Key && !in.extended ? in.key : 0;
  while (keyWaiting()) last = readKey();
  restoreScreen(saved);
  // Only the last key decides: Enter followed by an Esc already waiting refuses the reset. The end
  // of input refuses too.
  return !(in.endOfInput || last == kEsc);
}

namespace {

// The last line Worldgen wrote: its own account of what went wrong.
std::string lastLine(const std::string& output) {
  std::string text = output;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  size_t nl = text.find_last_of('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}

}  // namespace

void gameReset() {
  if (!confirmReset()) return;
  SavedScreen savedScreen;
  saveScreen(savedScreen);

  // Declared outside the block because the messages after Worldgen's run still need it. The block
  // itself must close before runProgram, or Worldgen would find the lock held by SETUP.
  std::string folder;
  {
    // Held while the old universe is copied, so no node changes it meanwhile; Worldgen takes it itself.
    VisitLock lock;
    VisitLockHolder holder = VisitLockHolder::None;
    Status s = tryHoldUniverseLock(&lock, &holder);
    // This pair means that someone else holds the lock, and `holder` tells who. Any other failure
    // is reported with its own text below.
    if (!s && s.code == kAccessDenied && s.op == "lock") {
      errorBox("Game Reset refused", {holder == VisitLockHolder::Worldgen
                                          ? "Another reset is making a universe right now."
                                          : "A node is playing or VtEvent is running.",
                                      "Try again when the game is free. Nothing was changed."});
      return;
    }
    if (!s) {
      errorBox("Game Reset refused", {s.text(), "Nothing was changed."});
      return;
    }
    noticeBox("Saving Old Game");
    paintNow();
    if (Status b = backupGameData(&folder); !b) {
      restoreScreen(savedScreen);
      errorBox("Game Reset refused: the backup failed", {b.text(), "The old game is untouched."});
      return;
    }
  }
  noticeBox("Creating Universe");
  // The sysop's name is passed as Worldgen's arguments; it is empty while no node settings have
  // been loaded.
  ProgramRun run = runProgram("Worldgen.EXE", commandWords(currentSysopName()), ProgramTerminal::Apart);
  restoreScreen(savedScreen);
  // A program that never started has only a DOS error to show. One that ran and failed is judged
  // by its exit code and explained by its own output.
  if (!run.started) {
    std::string text = execErrorText(run.dosError);
    errorBox("Execution Error.....",
             {text.empty() ? "Worldgen could not be started (DOS error " + std::to_string(run.dosError) + ")."
                           : "Worldgen:" + text,
              folder.empty() ? "Nothing was changed." : "The old game is kept in " + folder + "."});
    return;
  }
  if (run.exitCode != 0) {
    errorBox("Game Reset failed", {lastLine(run.output),
                                   folder.empty() ? "" : "A copy of the old game is kept in " + folder + "."});
    return;
  }
  pressEnterBox(kRed, 4, "Game Reset Complete ");
}

}  // namespace vt::setup
