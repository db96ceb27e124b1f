/*
 * Converts between the 88-byte terminal record and TerminalEmulation, supplies the ANSI
 * description and cuts templates at their placeholders. Loading looks for the file beside the
 * running program first, then through the game's own file access, and decodes the first complete
 * record it gets. The caller's context changes only on success, so a failed load leaves the
 * earlier description in place.
 */
#include "door/emulation.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "door/output.h"
#include "platform/env.h"

namespace vt {

TerminalEmulation decodeEmulation(const uint8_t* r) {
  // These offsets must stay in step with encodeEmulation. Each string has one byte more than its
  // capacity: 3 characters take 21 to 24, 17 take 28 to 45.
  TerminalEmulation e;
  e.leadIn.decode(r + 21);
  e.coordOffset = r[25];
  e.coordAsText = r[26] != 0;
  e.columnFirst = r[27] != 0;
  e.cursorTemplate.decode(r + 28);
  e.clearScreenCode.decode(r + 46);
  e.clearUpFlag = r[49] != 0;
  e.clearDownFlag = r[52] != 0;
  e.clearLineCode.decode(r + 55);
  e.colourTemplate.decode(r + 58);
  e.scrollLeadIn.decode(r + 70);
  e.deleteLineFlag = r[79] != 0;
  return e;
}

void encodeEmulation(const TerminalEmulation& e, uint8_t* r, std::string_view description) {
  // Clearing first gives a fixed value to bytes that no field writes, such as 50, 51 and 80 to 87.
  std::memset(r, 0, TerminalEmulation::kFileSize);
  PString<20>(description).encode(r);
  e.leadIn.encode(r + 21);
  r[25] = e.coordOffset;
  r[26] = e.coordAsText;
  r[27] = e.columnFirst;
  e.cursorTemplate.encode(r + 28);
  e.clearScreenCode.encode(r + 46);
  r[49] = e.clearUpFlag;
  r[52] = e.clearDownFlag;
  e.clearLineCode.encode(r + 55);
  e.colourTemplate.encode(r + 58);
  e.scrollLeadIn.encode(r + 70);
  r[79] = e.deleteLineFlag;
}

TerminalEmulation ansiEmulation() {
  TerminalEmulation e;
  e.leadIn = "\x1b[";
  e.coordOffset = 0;
  e.coordAsText = true;
  e.columnFirst = false;
  // Row 5, column 10 goes out as ESC, then "[5;10H". The letter after \xE1 must not be a
  // hexadecimal digit, or the escape would swallow it.
  e.cursorTemplate = "\xE0;\xE1H";
  e.clearScreenCode = "2J";
  e.clearUpFlag = true;
  e.clearDownFlag = true;
  e.clearLineCode = "K";
  // The leading reset makes a colour change complete: without it a dim colour after a bright one
  // would stay bright, and blink would never end.
  e.colourTemplate = "0;\xE0\xE1m";
  // ANSI has no scroll-region command in the form the delete-line operation sends.
  e.deleteLineFlag = false;
  return e;
}

TemplateParts splitTemplate(std::string_view t) {
  TemplateParts p;
  std::size_t first = t.find(static_cast<char>(kFirstPlaceholder));
  if (first == std::string_view::npos) {
    p.before = t;
    return p;
  }
  p.hasFirst = true;
  p.before = t.substr(0, first);
  std::string_view rest = t.substr(first + 1);
  // The second mark is sought only behind the first; one standing earlier stays in `before` as
  // text. "0;\xE0\xE1m" gives "0;", an empty middle and "m".
  std::size_t second = rest.find(static_cast<char>(kSecondPlaceholder));
  if (second == std::string_view::npos) {
    p.between = rest;
    return p;
  }
  p.hasSecond = true;
  p.between = rest.substr(0, second);
  p.after = rest.substr(second + 1, 5);
  return p;
}

namespace {

// The directory of the running program.
std::string programDir() {
  std::string path(4096, '\0');
  // readlink adds no terminator, so n alone sets the length. On failure the empty result makes the
  // directory search find nothing, and loading moves on to the game directory.
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  path.resize(static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The entry of `dir` whose name matches `name` regardless of case.
std::string findInDir(const std::string& dir, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return {};
  while (dirent* e = ::readdir(d.get())) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) return dir + "/" + e->d_name;
  }
  return {};
}

bool readRecordFromPath(const std::string& path, uint8_t* record) {
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.read(reinterpret_cast<char*>(record), TerminalEmulation::kFileSize);
  // A short read may leave part of the record filled; the next source overwrites it from the
  // start.
  return in.gcount() == TerminalEmulation::kFileSize;
}

bool readRecordFromGameDir(const std::string& name, uint8_t* record) {
  std::unique_ptr<File> f;
  if (!env().openFile(name, {.lock = LockMode::Shared}, &f)) return false;
  std::size_t got = 0;
  if (!f->readAt(0, record, TerminalEmulation::kFileSize, &got)) return false;
  return got == TerminalEmulation::kFileSize;
}

}  // namespace

bool loadEmulation(std::string_view baseName, DoorContext& ctx) {
  std::string name = std::string(baseName) + ".EMU";
  uint8_t record[TerminalEmulation::kFileSize];
  // A file too short for one record counts as unreadable, as a failed record read does.
  if (readRecordFromPath(findInDir(programDir(), name), record) || readRecordFromGameDir(name, record)) {
    ctx.emulation = decodeEmulation(record);
    return true;
  }
  return false;
}

}  // namespace vt
