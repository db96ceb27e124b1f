/*
 * Holds the settings of the node being edited and moves them between memory and the node's text
 * file. loadNodeSettings resets the shared g_editing to defaults and parses the file over them;
 * saveNodeSettings formats the same fields back. The file has no keys, only positions: a value is
 * known by its line number, so parseNodeSettings and formatNodeSettings must keep the same order
 * of fourteen lines.
 */
#include "setup/node_settings.h"

#include <optional>
#include <vector>

#include "door/number_text.h"
#include "platform/dos_text.h"
#include "platform/env.h"

namespace vt::setup {

namespace {

NodeEditing g_editing;

// Reads a number that fits 16 bits, starting at *pos. The position moves on, so a second call
// reads the next number of the same line.
std::optional<long long> firstNumber(const std::string& line, size_t* pos) {
  auto v = scanInteger(line, pos);
  if (!v || *v < -32768 || *v > 32767) return std::nullopt;
  return v;
}

}  // namespace

NodeEditing& nodeEditing() { return g_editing; }
void resetNodeEditing() { g_editing = NodeEditing{}; }

// Node 3 uses "Vt44713.cfg"; node 0 and numbers outside 1 to 8 share the plain name.
std::string nodeFileName(int node) {
  if (node < 1 || node > 8) return "Vt4471.CFG";
  return "Vt4471" + std::to_string(node) + ".cfg";
}

Status parseNodeSettings(std::string_view text, NodeSettings* s, int* badLine) {
  std::vector<std::string> lines = splitTextLines(text);
  auto bad = [&](int number) {
    if (badLine) *badLine = number;
    return Status::error(kInvalidNumericFormat, "read line " + std::to_string(number) + " of", "");
  };
  auto cut = [](const std::string& line) { return line.substr(0, kSettingTextMax); };
  // A short file leaves the remaining fields as the caller set them, and lines after the
  // fourteenth are ignored. Fields are stored as they are read, so a bad line keeps everything
  // before it.
  for (size_t i = 0; i < lines.size() && i < 14; ++i) {
    const std::string& line = lines[i];
    int number = static_cast<int>(i) + 1;
    size_t pos = 0;
    switch (number) {
      case 1: s->reservedLine = cut(line); break;
      case 2: {
        auto v = firstNumber(line, &pos);
        if (!v) return bad(number);
        s->comPort = static_cast<int16_t>(*v);
        break;
      }
      case 3: {
        auto v = scanInteger(line, &pos);
        // Speeds need the wider range: 38400 is already too large for firstNumber.
        if (!v || *v < INT32_MIN || *v > INT32_MAX) return bad(number);
        s->lineSpeed = static_cast<int32_t>(*v);
        break;
      }
      case 4: s->sysopName = cut(line); break;
      case 5: s->bbsName = cut(line); break;
      case 6: s->doorFileDir = cut(line); break;
      case 7: s->userFileName = cut(line); break;
      case 8:
      case 9:
      case 10: {
        auto v = firstNumber(line, &pos);
        if (!v) return bad(number);
        (number == 8 ? s->firstNameLine : number == 9 ? s->lastNameLine : s->speedLine) = static_cast<int16_t>(*v);
        break;
      }
      case 11:
      case 12: {
        auto v = firstNumber(line, &pos);
        if (!v) return bad(number);
        int16_t& lineNo = number == 11 ? s->timeLimitLine : s->timeUsedLine;
        lineNo = static_cast<int16_t>(*v);
        if (lineNo == 0) {
          auto minutes = firstNumber(line, &pos);
          if (!minutes) return bad(number);
          (number == 11 ? s->defaultTimeLimit : s->defaultTimeUsed) = static_cast<int16_t>(*minutes);
        }
        break;
      }
      case 13:
      case 14: {
        auto v = scanInteger(line, &pos);
        if (!v) return bad(number);
        (number == 13 ? s->rtsHandshake : s->ctsHandshake) = *v == 1;
        break;
      }
    }
  }
  return {};
}

std::string formatNodeSettings(const NodeSettings& s) {
  auto timeLine = [](int lineNo, int minutes) {
    return std::to_string(lineNo) + " " + (lineNo == 0 ? std::to_string(minutes) : std::string());
  };
  std::vector<std::string> lines{
      s.reservedLine,
      std::to_string(s.comPort),
      std::to_string(s.lineSpeed),
      s.sysopName,
      s.bbsName,
      s.doorFileDir,
      s.userFileName,
      std::to_string(s.firstNameLine),
      std::to_string(s.lastNameLine),
      std::to_string(s.speedLine),
      timeLine(s.timeLimitLine, s.defaultTimeLimit),
      timeLine(s.timeUsedLine, s.defaultTimeUsed),
      s.rtsHandshake ? "1" : "0",
      s.ctsHandshake ? "1" : "0",
      "",
  };
  return joinDosLines(lines);
}

Status loadNodeSettings(int* badLine) {
  NodeEditing& e = g_editing;
  e.settings = NodeSettings{};
  // Set before reading, so the settings count as loaded even if the file is missing or bad and
  // defaults are in use.
  e.loaded = true;
  std::string name = nodeFileName(e.nodeNumber);
  // A node without a file is no error; it simply starts from the defaults.
  if (!env().fileExists(name)) return {};
  std::string text;
  if (Status s = readWholeFile(name, &text); !s) return s;
  Status s = parseNodeSettings(text, &e.settings, badLine);
  // The parser sees only text, so the file's name is added to its error here.
  if (!s) s.file = name;
  return s;
}

Status saveNodeSettings() {
  return writeWholeFile(nodeFileName(g_editing.nodeNumber), formatNodeSettings(g_editing.settings));
}

// Gives the name in memory, including unsaved edits, for the node loaded last.
std::string currentSysopName() { return g_editing.loaded ? g_editing.settings.sysopName : std::string(); }

}  // namespace vt::setup
