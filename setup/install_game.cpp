/*
 * Installs the game by copying a fixed list of files from one directory to another. installGame
 * shows the dialog, askPaths has both paths edited, tidied and checked, and copyFiles does the
 * copying with a line of progress for each file. Paths travel with a closing separator, so a file
 * name can simply be appended; withoutSeparator takes it off for the file system calls. Only a
 * completed copy changes the current directory, which the other setup steps rely on because they
 * open their files by bare name.
 */
#include "setup/install_game.h"

#include <unistd.h>

#include <filesystem>

#include "platform/env.h"
#include "platform/terminal_painter.h"
#include "setup/field_editor.h"
#include "setup/setup_files.h"
#include "setup/setup_input.h"
#include "setup/setup_screen.h"

namespace vt::setup {

namespace fs = std::filesystem;

namespace {

constexpr int kSourceRow = 10, kTargetRow = 13, kFieldColumn = 17;
constexpr int kMaxFailures = 5;
constexpr const char* kNodeZeroConfig = "Vt4471.CFG";

bool endsInSeparator(const std::string& p) { return !p.empty() && (p.back() == '/' || p.back() == '\\'); }

std::string withoutSeparator(std::string p) {
  // A lone "/" is kept, since removing it would turn the root into an empty path.
  if (endsInSeparator(p) && p.size() > 1) p.pop_back();
  return p;
}

fs::path canonicalOf(const std::string& path) {
  std::error_code ec;
  // The weak form also resolves a path whose last parts do not exist yet, as a new game
  // directory's may not.
  fs::path p = fs::weakly_canonical(fs::absolute(systemPath(withoutSeparator(path)), ec), ec);
  return p;
}

std::string currentDirectory() {
  std::error_code ec;
  std::string dir = fs::current_path(ec).string();
  // The root already ends in its separator; others get one, as tidyPath would give them.
  return dir == "/" ? dir : dir + "/";
}

void showPath(int row, const std::string& path) {
  // Blanked first, so a shorter path leaves no tail of the old one. Longer paths are cut on the
  // screen only.
  putText(kFieldColumn, row, std::string(47, ' '), kYellow, kBlack);
  putText(kFieldColumn, row, path.substr(0, 47), kYellow, kBlack);
}

// The two path fields. Returns false when the dialog was cancelled.
bool askPaths(std::string& source, std::string& target) {
  bool cancelled = false;
  for (;;) {
    bool goBack = false;
    cancelled = false;
    // The path editor starts at the cursor and writes in the current colours, so both are set
    // before each field.
    setColours(kYellow, kBlack);
    gotoXY(kFieldColumn, kSourceRow);
    editPathField(source, goBack, kSourceRow, kTargetRow, cancelled);
    if (cancelled) return false;
    source = tidyPath(source);
    showPath(kSourceRow, source);
    if (!pathExists(source + "*.*")) {
      pressEnterBox(kMagenta, 9, "Path Not Found");
      // A wrong source is asked for again, while a target that cannot be used ends the dialog.
      continue;
    }
    goBack = false;
    setColours(kYellow, kBlack);
    gotoXY(kFieldColumn, kTargetRow);
    editPathField(target, goBack, kSourceRow, kTargetRow, cancelled);
    if (cancelled) return false;
    target = tidyPath(target);
    showPath(kTargetRow, target);
    std::string problem = targetProblem(source, target);
    if (!problem.empty()) {
      // targetProblem returns the bare word "same" as a code for the short box; any other text is
      // shown as it is.
      if (problem == "same")
        pressEnterBox(kCyan, 6, "Directory Error");
      else
        errorBox("Directory Error", {problem, "Nothing was copied."});
      return false;
    }
    if (!pathExists(target + "*.*")) {
      noticeBox("Path Not Found");
      std::error_code ec;
      // create_directories returns false without an error when it created nothing, so both the
      // result and the code are checked.
      bool made = fs::create_directories(systemPath(withoutSeparator(target)), ec) && !ec;
      gotoXY(30, kSourceRow);
      setColours(kWhite, kBlue);
      if (!made) {
        writeLine("Cannot create directory");
        paintNow();
        env().sleepMs(2000);
        errorBox("Cannot create directory", {target, ec ? ec.message() : "it could not be made"});
        return false;
      }
      writeLine("  Directory Created...");
      paintNow();
      env().sleepMs(2000);
    }
    // Going back from the target row starts another round at the source, with both paths as typed
    // so far.
    if (!goBack) return true;
  }
}

// Copies the files. Returns false when the copy was aborted.
bool copyFiles(const std::string& source, const std::string& target) {
  drawBox(10, 3, 60, 20, kYellow, kCyan);
  putText(12, 3, " Press <ESC> to Abort...", kLightRed, kCyan);
  int failures = 0;
  const std::vector<std::string>& files = installFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    std::string name = installedName(files[i]);
    std::string line = "Copying " + name + " to " + target + name;
    putText(12, 4 + static_cast<int>(i) + 1, line.substr(0, 57), kWhite, kCyan);
    Status s;
    // A node configuration already in the game directory is the sysop's own: an update keeps it.
    bool keep = name == kNodeZeroConfig && !findNoCase(systemPath(target), name).empty();
    // A kept configuration counts as copied, so it adds nothing to the failures.
    CopyResult r = keep ? CopyResult::Copied : copyFile(source + name, target, &s);
    if (r != CopyResult::Copied) {
      if (r == CopyResult::SourceMissing)
        pressEnterBox(kLightRed, 4, " File Not Found ");
      else
        errorBox("Cannot copy " + name, {s.text(), "A file already in the game directory stays as it was."});
      // Up to four failures are reported and passed over; the fifth stops the installation. Files
      // already copied stay in the target.
      if (++failures >= kMaxFailures) {
        pressEnterBox(kRed, 2, "Too Many Files Missing");
        return false;
      }
    }
    // Waiting keys are read after each file, so Esc takes effect between two copies and not in the
    // middle of one.
    while (keyWaiting())
      if (readKey() == kEsc) return false;
    paintNow();
    env().sleepMs(100);
  }
  return true;
}

}  // namespace

const std::vector<std::string>& installFiles() {
  static const std::vector<std::string> files{
      "Vt4471.EXE", "Vt4471.EMU",   "Vt4471.SCR",  "Vt4471.INS",  "Vt4471.DOC", "Vt4471.CFG",  "VtEvent.EXE",
      "Worldgen.EXE", "BlowUp.Ans", "Ship.Ans",    "Port.Ans",    "StarBase.Ans", "Planet.Ans", "Mine.Ans",
      "Probe.Ans",  "Seeker.Ans",   "UFP.Ans",     "Plnsurf.ans", "StrbSurf.ans", "PrtSurf.ans", "SETUP.EXE",
  };
  return files;
}

std::string tidyPath(std::string path) {
  if (endsInSeparator(path)) return path;
  // "C:\VT GAME" becomes "C:\VTGAME\", and "games" becomes "games/". A path that mixes both
  // separators gets "/".
  std::erase(path, ' ');
  // A DOS-style path keeps its own separator.
  bool dos = path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
  return path + (dos ? "\\" : "/");
}

std::string targetProblem(const std::string& source, const std::string& target) {
  fs::path s = canonicalOf(source), t = canonicalOf(target);
  if (s == t) return "same";
  // A target inside the source would be copied into itself by the next installation from there.
  auto [sEnd, tIt] = std::mismatch(s.begin(), s.end(), t.begin(), t.end());
  if (sEnd == s.end()) return "The game directory lies inside the directory installed from.";
  return {};
}

void installGame() {
  SavedScreen saved;
  saveScreen(saved);
  drawBox(15, 5, 50, 12, kYellow, kRed);
  putText(24, 6, " Vantra Door Installation", kWhite, kRed);
  putText(17, 9, "Installing From (Path).... ", kLightCyan, kRed);
  std::string source = currentDirectory();
  showPath(kSourceRow, source);
  putText(17, 12, "Where To Install (Path)... ", kLightCyan, kRed);
  // The target starts out equal to the source, so accepting both fields unchanged ends in
  // "Directory Error".
  std::string target = source;
  showPath(kTargetRow, target);
  putText(33, 16, " <ESC> Cancel ", kBlack, kLightGrey);
  bool go = askPaths(source, target);
  restoreScreen(saved);
  if (!go) return;

  pressEnterBox(kBlue, 3, "Installation Begins");
  bool complete = copyFiles(source, target);
  restoreScreen(saved);
  if (!complete) {
    pressEnterBox(kLightRed, 5, "Installation Aborted ");
  } else {
    pressEnterBox(kBlue, 5, "Installation Complete");
    pressEnterBox(kGreen, 2, "Select Configuration Next");
    // From here on the node files and backups, which are named without a directory, are those of
    // the installed game.
    if (::chdir(systemPath(withoutSeparator(target)).c_str()) != 0) pressEnterBox(kRed, 4, " Path Not Found");
  }
  restoreScreen(saved);
}

}  // namespace vt::setup
