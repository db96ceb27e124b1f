/*
 * Keeps the run's shipyard list in one shared variable and carries it to and from a fixed-size
 * binary file, beside two small text files for a name and a date. Loading fills the working lines
 * and an equal base; callers change the lines, and saving compares the two to find this run's own
 * changes and merge them into the file. A load discards changes not yet saved. Shipyard file
 * errors stop the program, while text file errors are only reported.
 */
#include "store/state_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/real6.h"
#include "store/replaced_retry.h"
#include "store/store_report.h"

namespace vt {

namespace {
constexpr const char* kJustDiedFile = "JustDied.Usr";
constexpr const char* kShipyardFile = "Pllist.Dta";
constexpr const char* kDateFile = "Datefil.Dat";

ShipyardRun g_shipyard;

// A file shorter than the block reads as zeros past its end; bytes beyond the block are ignored.
ShipyardList decodePrefix(std::string_view bytes) {
  uint8_t block[kShipyardFileSize] = {};
  std::memcpy(block, bytes.data(), std::min<std::size_t>(bytes.size(), kShipyardFileSize));
  ShipyardList list;
  decodeShipyardList(block, &list);
  return list;
}
}  // namespace

void encodeShipyardList(const ShipyardList& list, uint8_t* out) {
  for (int i = 0; i < kShipyardLines; ++i) {
    // Lines lie back to back, six bytes of price and then the flag: i = 13 starts at byte 91 and
    // its flag is byte 97, the last one.
    uint8_t* p = out + i * ShipyardLine::kSize;
    encodeReal6(list[i].Price, p);
    p[6] = list[i].Available;
  }
}

void decodeShipyardList(const uint8_t* in, ShipyardList* list) {
  for (int i = 0; i < kShipyardLines; ++i) {
    const uint8_t* p = in + i * ShipyardLine::kSize;
    (*list)[i].Price = decodeReal6(p);
    (*list)[i].Available = p[6];
  }
}

ShipyardRun& shipyardRun() { return g_shipyard; }
void resetShipyardRun() { g_shipyard = ShipyardRun{}; }

ShipyardLine& shipyardLine(int n) {
  return g_shipyard.lines[static_cast<std::size_t>(std::clamp(n, 1, kShipyardLines) - 1)];
}

void recordDeath(std::string_view userName) {
  std::string line(userName.substr(0, std::min<std::size_t>(userName.size(), 25)));
  if (Status s = retryWhileReplaced([&] { return writeTextLines(kJustDiedFile, {line}); }); !s)
    writeLocalLine("I/O Error...." + std::to_string(s.code));
}

bool diedRecently(std::string_view userName) {
  if (!env().fileExists(kJustDiedFile)) return false;
  std::vector<std::string> lines;
  if (Status s = retryWhileReplaced([&] { return readTextLines(kJustDiedFile, &lines); }); !s) {
    if (s.code != kFileNotFound) writeLocalLine("I/O Error...." + std::to_string(s.code));
    return false;
  }
  if (lines.empty()) return false;
  std::string first = lines[0].substr(0, std::min<std::size_t>(lines[0].size(), 25));
  return first == userName;
}

void loadShipyardList() {
  // Cleared first, so without a file the run has zero prices and nothing available.
  g_shipyard = ShipyardRun{};
  if (!env().fileExists(kShipyardFile)) return;
  std::string content;
  Status s = retryWhileReplaced([&] { return readWholeFile(kShipyardFile, &content); });
  if (s.code == kFileNotFound) return;  // erased between the two looks
  if (!s) stopWithRuntimeError(s);
  g_shipyard.lines = g_shipyard.base = decodePrefix(content);
}

void saveShipyardList() {
  ShipyardList written{};
  Status s = retryWhileReplaced([&] {
    return updateWholeFile(kShipyardFile, [&](std::string& content, bool) {
      ShipyardList theirs = decodePrefix(content);
      for (int i = 0; i < kShipyardLines; ++i) {
        const ShipyardLine& mine = g_shipyard.lines[i];
        const ShipyardLine& base = g_shipyard.base[i];
        written[i].Price = mine.Price != base.Price ? mine.Price : theirs[i].Price;
        // With base 1, mine 0 and theirs 1 the flag becomes 0; with mine still 1 and theirs 0 it
        // also becomes 0, so another node's change survives.
        written[i].Available = mine.Available != base.Available ? mine.Available : theirs[i].Available;
      }
      uint8_t block[kShipyardFileSize];
      encodeShipyardList(written, block);
      content.assign(reinterpret_cast<const char*>(block), kShipyardFileSize);
      return true;
    });
  });
  if (!s) stopWithRuntimeError(s);
  // What is on disk now is the base of any later save of this run.
  g_shipyard.base = written;
  // The file holds prices as 6-byte reals, so memory takes the same rounding and matches what a
  // reload would give.
  for (int i = 0; i < kShipyardLines; ++i) g_shipyard.base[i].Price = roundToReal6(written[i].Price);
  g_shipyard.lines = g_shipyard.base;
}

void resetShipyardStock() {
  // The base stays as it was, so a flag raised from 0 to 1 counts as this run's change at the next
  // save.
  for (auto& line : g_shipyard.lines) line.Available = 1;
}

void stampDateFile() {
  if (Status s = retryWhileReplaced([&] { return writeTextLines(kDateFile, {dateText()}); }); !s)
    writeLocalLine("I/O Error...." + std::to_string(s.code));
}

}  // namespace vt
