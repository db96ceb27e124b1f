/*
 * Runs the screen on which the sysop edits one node's settings at a time. configEditor loops: it
 * redraws the values, waits for a menu choice and hands entries 1 to 13 to editEntry, which picks
 * an editor by the kind of value. The editors change nodeEditing().settings directly, so an edit
 * is live in memory at once but reaches the disk only through Exit And Save Data. The screen
 * cursor is shared state too: the text editors start wherever openField left it.
 */
#include "setup/config_editor.h"

#include <vector>

#include "platform/env.h"
#include "platform/terminal_painter.h"
#include "setup/field_editor.h"
#include "setup/setup_files.h"
#include "setup/setup_input.h"
#include "setup/setup_menu.h"
#include "setup/setup_screen.h"
#include "setup/value_editors.h"

namespace vt::setup {

namespace {

constexpr int kMenuColumn = 5, kMenuRow = 4;
constexpr int kValueColumn = 43;
constexpr int kPickWidth = 17;
// Entries count from 1, so entry n has its text in kLabels[n - 1]. Moving or adding a label also
// means changing these numbers, the cases in valueText and editEntry, and the bound of 13 used in
// the loops below.
constexpr int kEntryExitNoSave = 14, kEntrySave = 15, kEntryNextNode = 16;

const char* const kLabels[16] = {
    "Comm port number",
    "Baud rate",
    "SysOp's Name",
    "BBS Name",
    "Where to Find Door File(Dir Path)",
    "Userfile Name (dorinfo1.def etc.)",
    "Line number of user first name",
    "Line number of user last name",
    "Line number of user baud rate",
    "Line number of user time limit",
    "Line number of user time used",
    "Use RTS handshaking",
    "Use CTS handshaking",
    "Exit Without Saving Data",
    "Exit And Save Data",
    "Configure Next Node",
};

// First and last name may share a line, as 3 and 3 do for CHAIN.TXT. A time used line of 0 names
// no line, so the default minutes in the last column apply instead.
const DropFileChoice kDropFiles[] = {
    {"DORINFO1.DEF", 7, 8, 5, 12, 0, 0},
    {"CHAIN.TXT", 3, 3, 20, 16, 0, 0},
    {"DOOR.SYS", 10, 10, 2, 19, 0, 0},
    {"DOOR32.SYS", 6, 6, 3, 9, 0, 0},
};

// Entry 1 stands on row 5 and entry 16 on row 20.
int rowOf(int entry) { return kMenuRow + entry; }

// Both texts are four cells wide, so either one fully covers the other when a flag is toggled.
std::string yesNo(bool v) { return v ? "Yes " : "No  "; }

// The value beside entry 1..13 as the menu shows it.
std::string valueText(const NodeSettings& s, int entry) {
  switch (entry) {
    case 1: return "COM" + std::to_string(s.comPort);
    case 2: return std::to_string(s.lineSpeed);
    case 3: return s.sysopName;
    case 4: return s.bbsName;
    case 5: return s.doorFileDir;
    case 6: return s.userFileName;
    case 7: return std::to_string(s.firstNameLine);
    case 8: return std::to_string(s.lastNameLine);
    case 9: return std::to_string(s.speedLine);
    case 10: return timeRowText(s.timeLimitLine, s.defaultTimeLimit);
    case 11: return timeRowText(s.timeUsedLine, s.defaultTimeUsed);
    case 12: return yesNo(s.rtsHandshake);
    case 13: return yesNo(s.ctsHandshake);
    default: return {};
  }
}

// These are the rows that a drop file choice fills in, from the file name to the time used line.
bool lightCyanRow(int entry) { return entry >= 6 && entry <= 11; }

// The field of an entry being edited: white on magenta.
void openField(int entry, const std::string& value) {
  putText(kValueColumn, rowOf(entry), std::string(34, ' '), kWhite, kMagenta);
  putText(kValueColumn + 1, rowOf(entry), value, kWhite, kMagenta);
  // The field editor writes typed characters without naming a colour, so the field's colours must
  // be current before it starts.
  setColours(kWhite, kMagenta);
  // The text editors take the cursor's position as the start of their field, so this move has to
  // come last.
  gotoXY(kValueColumn + 1, rowOf(entry));
}

// Draws over the old text without blanking it; a caller whose value can get shorter must pad it or
// call blankEditField first.
void showEditValue(int entry, const std::string& text) {
  putText(kValueColumn + 1, rowOf(entry), text, kWhite, kMagenta);
  gotoXY(kValueColumn + 1, rowOf(entry));
}

// 33 cells from column 44 end at column 76, the same right edge as the 34 cells from column 43 in
// openField.
void blankEditField(int entry) { putText(kValueColumn + 1, rowOf(entry), std::string(33, ' '), kWhite, kMagenta); }

// Runs an up/down editor: `show` draws the value, `step` applies one key. The mouse is not used.
template <typename Show, typename Apply>
void upDownEditor(int entry, Show show, Apply apply) {
  show();
  for (;;) {
    SetupInput in = waitInput(false);
    Step s = stepOf(in.key, in.extended);
    // Leaving keeps what was stepped so far, since `apply` works on the live value and no old copy
    // is held. The end of input must leave as well, or the loop would never finish.
    if (s == Step::Leave || in.endOfInput) return;
    if (s == Step::None) continue;
    apply(s == Step::Up);
    show();
  }
}

void editText(int entry, std::string& value) {
  bool cancelled = false;
  // The cancelled flag goes no further than this function: after Esc the text typed so far stays
  // in the setting.
  editField(value, cancelled);
  // The same limit cuts text lines in parseNodeSettings, so a saved value reads back whole.
  if (value.size() > kSettingTextMax) value.resize(kSettingTextMax);
}

void editDoorDirectory(NodeSettings& s) {
  editText(5, s.doorFileDir);
  std::string dir = s.doorFileDir;
  if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir = (dir + "\\").substr(0, kSettingTextMax);
  // A missing directory only brings a warning; the path is still stored. The check needs the
  // separator in place, so that "C:\BBS" is tested as "C:\BBS\*.*".
  if (!pathExists(dir + "*.*")) pressEnterBox(kRed, 9, "Path Not Found");
  // The setting is kept without its closing separator.
  dir.pop_back();
  s.doorFileDir = dir;
}

// Entry 6: a pick from the common drop files, or a name typed in.
void editUserFile(NodeSettings& s) {
  SavedScreen saved;
  saveScreen(saved);
  // Labels begin with two blanks: no hot keys (their second letters would repeat).
  std::vector<std::string> labels;
  auto label = [](std::string text) {
    text.insert(0, "  ");
    text.resize(kPickWidth, ' ');
    return text;
  };
  for (const DropFileChoice& c : kDropFiles) labels.push_back(label(c.name));
  labels.push_back(label("Type a name"));
  SetupMenu pick = makeMenu(kValueColumn + 8, rowOf(6) - 1, kPickWidth, labels, kYellow);
  drawMenu(pick);
  runMenu(pick);
  restoreScreen(saved);
  // Selection 0 means that nothing was picked, so the settings stay as they were.
  if (pick.selected == 0) return;
  // Selections 1 to 4 are the rows of kDropFiles; 5 is "Type a name" and falls through to the text
  // editor.
  if (pick.selected <= static_cast<int>(std::size(kDropFiles))) {
    applyDropFileChoice(kDropFiles[pick.selected - 1], s);
    return;
  }
  // The field is opened again because the menu has used the screen since, and editText needs the
  // cursor back at the start of the value.
  openField(6, s.userFileName);
  editText(6, s.userFileName);
  applyDropFilePreset(s);
}

void editEntry(NodeSettings& s, int entry) {
  openField(entry, valueText(s, entry));
  switch (entry) {
    case 1:
      upDownEditor(entry, [&] { showEditValue(entry, "COM" + std::to_string(s.comPort)); },
                   [&](bool up) { s.comPort = stepComPort(s.comPort, up); });
      break;
    case 2: {
      // The position counts from 1, hence the - 1 at each use of kSpeedTable. The blanks after the
      // number wipe the digits left by a longer one.
      int position = speedPosition(s.lineSpeed);
      upDownEditor(entry, [&] { showEditValue(entry, std::to_string(kSpeedTable[position - 1]) + "    "); },
                   [&](bool up) { position = stepSpeedPosition(position, up); });
      // The speed is stored even if no key changed it, so after this editor lineSpeed holds a
      // value from the table.
      s.lineSpeed = kSpeedTable[position - 1];
      break;
    }
    case 3: editText(entry, s.sysopName); break;
    case 4: editText(entry, s.bbsName); break;
    case 5: editDoorDirectory(s); break;
    case 6: editUserFile(s); break;
    case 7:
    case 8:
    case 9: {
      int16_t& line = entry == 7 ? s.firstNameLine : entry == 8 ? s.lastNameLine : s.speedLine;
      // The closing blank keeps 9 drawn over 10 from showing as 90.
      upDownEditor(entry, [&] { showEditValue(entry, std::to_string(line) + " "); },
                   [&](bool up) { line = stepLineNumber(line, up); });
      break;
    }
    case 10:
    case 11: {
      int16_t& line = entry == 10 ? s.timeLimitLine : s.timeUsedLine;
      int16_t& minutes = entry == 10 ? s.defaultTimeLimit : s.defaultTimeUsed;
      upDownEditor(entry, [&] { showEditValue(entry, timeEditText(line, minutes)); },
                   [&](bool up) {
                     // When stepTimeRow asks for it, the field is blanked here, before
                     // upDownEditor calls the show function again, so no tail of the old text
                     // remains.
                     if (stepTimeRow(line, minutes, up)) blankEditField(entry);
                   });
      break;
    }
    case 12:
    case 13: {
      bool& flag = entry == 12 ? s.rtsHandshake : s.ctsHandshake;
      showEditValue(entry, yesNo(flag));
      for (;;) {
        SetupInput in = waitInput(false);
        if (in.endOfInput || (!in.extended && (in.key == kEnter || in.key == kEsc))) break;
        // Any extended key toggles, arrows included, as do Space and Backspace. Enter and Esc have
        // already left the loop, both keeping the flag as it stands.
        if (in.extended || in.key == ' ' || in.key == kBackspace) flag = !flag;
        showEditValue(entry, yesNo(flag));
      }
      break;
    }
  }
}

// A node file that cannot be read: the sysop learns which and why; the editor shows what could be read
// over the defaults, and saving writes a whole new file.
void reportLoadError(const Status& s, int badLine) {
  std::string name = nodeFileName(nodeEditing().nodeNumber);
  std::vector<std::string> lines;
  // Only this code comes with a line number; for other failures badLine is still 0 and the status
  // text is shown instead.
  if (s.code == kInvalidNumericFormat)
    lines.push_back("Line " + std::to_string(badLine) + " of " + name + " should hold a number.");
  else
    lines.push_back(s.text());
  lines.push_back("The values read before it are shown, defaults for the rest.");
  lines.push_back("Exit And Save Data writes a corrected file.");
  errorBox("Cannot read " + name, lines);
}

void loadAndReport() {
  int badLine = 0;
  Status s = loadNodeSettings(&badLine);
  if (!s) reportLoadError(s, badLine);
}

}  // namespace

const DropFileChoice* dropFileChoices(int* count) {
  *count = static_cast<int>(std::size(kDropFiles));
  return kDropFiles;
}

// Overwrites the file name, the line numbers and the default time used, but leaves
// defaultTimeLimit alone.
void applyDropFileChoice(const DropFileChoice& c, NodeSettings& s) {
  s.userFileName = c.name;
  s.firstNameLine = c.firstName;
  s.lastNameLine = c.lastName;
  s.speedLine = c.speed;
  s.timeLimitLine = c.timeLimit;
  s.timeUsedLine = c.timeUsed;
  s.defaultTimeUsed = c.defaultTimeUsed;
}

void showNodeSettings() {
  // The mouse pointer is off while the cells under it are rewritten, and comes back at the end.
  hidePointer();
  const NodeSettings& s = nodeEditing().settings;
  for (int entry = 1; entry <= 13; ++entry) {
    putText(kValueColumn, rowOf(entry), std::string(34, ' '), kYellow, kBlue);
    putText(kValueColumn + 1, rowOf(entry), valueText(s, entry), lightCyanRow(entry) ? kLightCyan : kYellow, kBlue);
  }
  putText(kValueColumn, rowOf(kEntryExitNoSave), std::string(34, ' '), kYellow, kBlack);
  putText(kValueColumn, rowOf(kEntrySave), std::string(34, ' '), kYellow, kBlack);
  // Seven characters, one digit and 26 blanks make 34 cells, the width of the rows above.
  putText(kValueColumn, rowOf(kEntryNextNode),
          "  Node " + std::to_string(nodeEditing().nodeNumber) + std::string(26, ' '), kYellow, kBlack);
  showPointer();
}

void configEditor() {
  SavedScreen saved;
  saveScreen(saved);
  std::vector<std::string> labels;
  for (const char* label : kLabels) {
    std::string l = std::string("  ") + label;
    l.resize(36, ' ');
    labels.push_back(l);
  }
  SetupMenu menu = makeMenu(kMenuColumn, kMenuRow, 70, labels, kBlack);
  drawBox(4, 3, 72, 18, kYellow, kRed);
  putText(7, 3, " Vantra Door Configuration", kWhite, kRed);
  noticeBox("Reading Data");
  // Without painting first, the notice would not be sure to show during the pause.
  paintNow();
  env().sleepMs(100);
  loadAndReport();
  drawMenu(menu);
  for (;;) {
    // Redrawn on every round, which also turns the edited field back from magenta to the menu's
    // colours.
    showNodeSettings();
    runMenu(menu);
    int chosen = menu.selected;
    if (chosen >= 1 && chosen <= 13) {
      editEntry(nodeEditing().settings, chosen);
      continue;
    }
    if (chosen == 0 || chosen == kEntryExitNoSave) break;
    if (chosen == kEntrySave) {
      SavedScreen beforeNotice;
      saveScreen(beforeNotice);
      noticeBox(" Saving Data");
      paintNow();
      env().sleepMs(1000);
      Status s = saveNodeSettings();
      // The notice goes before the outcome is known, so an error box appears over the menu and not
      // over "Saving Data".
      restoreScreen(beforeNotice);
      if (s) break;
      // Nothing was written: the old file stands and the edits stay on screen to be saved again.
      errorBox("Cannot save " + nodeFileName(nodeEditing().nodeNumber),
               {s.text(), "The file was left as it was. Fix the cause and save again."});
      continue;
    }
    if (chosen == kEntryNextNode) {
      NodeEditing& e = nodeEditing();
      // Node 8 is followed by 0. The load that comes next resets the settings first, so edits to
      // the node being left are lost unless they were saved.
      e.nodeNumber = e.nodeNumber >= 8 ? 0 : static_cast<uint8_t>(e.nodeNumber + 1);
      loadAndReport();
    }
  }
  restoreScreen(saved);
}

}  // namespace vt::setup
