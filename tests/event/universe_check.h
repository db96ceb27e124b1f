// What must hold in a played universe after any maintenance run, finished or killed: the numbering
// files read as numbers, every map cell names a live record of its kind and owner exactly once, and
// the news and message files read line by line. A live record that no cell shows is allowed (a run
// killed between issuing a new object's number and placing it leaves one; nothing misreads it).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/issued_numbers.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_messages.h"

namespace vt::testing {

inline std::vector<std::string> universeFaults() {
  std::vector<std::string> f;
  auto fail = [&](std::string s) {
    if (f.size() < 20) f.push_back(std::move(s));
  };
  std::map<int, int64_t> counts;
  std::map<int, std::set<int64_t>> freed;
  for (int k = 1; k <= 7; ++k) {
    ObjectKind kind = static_cast<ObjectKind>(k);
    std::string name(kindName(kind));
    std::vector<std::string> ndx;
    if (env().fileExists(kindFileName(kind, "ndx"))) {
      readTextLines(kindFileName(kind, "ndx"), &ndx);
      if (ndx.size() != 1 || ndx[0].empty() || ndx[0].find_first_not_of("0123456789") != std::string::npos)
        fail(name + ".ndx is not one number");
    }
    counts[k] = issuedRecordCount(kind);
    if (counts[k] > recordsOnDisk(kind)) fail(name + ": counter beyond the records on disk");
    std::vector<std::string> del;
    if (env().fileExists(kindFileName(kind, "del"))) readTextLines(kindFileName(kind, "del"), &del);
    for (const std::string& line : del) {
      // A taken number is blanked with spaces in place; a kill can leave that write cut short, digits
      // and spaces mixed, which names no number either.
      if (line.find_first_not_of(' ') == std::string::npos ||
          (line.find(' ') != std::string::npos && line.find_first_not_of(" 0123456789") == std::string::npos))
        continue;
      long n = std::atol(line.c_str());
      if (std::to_string(n) != line || n < 1 || n > counts[k]) fail(name + ".del line \"" + line + "\"");
      if (!freed[k].insert(n).second) fail(name + ".del lists " + line + " twice");
    }
    std::string content;
    if (readWholeFile(kindFileName(kind, "dta"), &content).ok() && content.size() % recordSize(kind) != 0)
      fail(name + ".dta holds a cut record");
  }
  std::string map;
  readWholeFile("Galaxy.dta", &map);
  if (map.size() != kGalaxyFileSize) fail("Galaxy.dta size " + std::to_string(map.size()));
  std::map<std::pair<int, int>, int> seen;
  for (std::size_t at = 0; at + MapCell::kSize <= map.size(); at += MapCell::kSize) {
    MapCell c = decodeMapCell(reinterpret_cast<const uint8_t*>(map.data() + at));
    int k = toInt(c.Kind);
    if (k < 1 || k > 7 || c.RecordNo == 0) continue;
    std::string where = std::string(kindName(c.Kind)) + " " + std::to_string(c.RecordNo);
    if (c.RecordNo > counts[k]) fail("cell names unissued " + where);
    if (freed[k].count(c.RecordNo)) fail("cell names freed " + where);
    if (++seen[{k, c.RecordNo}] == 2) fail("two cells name " + where);
    int recordNo = 0, owner = 0;
    if (k <= 4) {
      ObjectRecord r;
      readObjectRecord(c.Kind, c.RecordNo, r);
      recordNo = r.RecordNo;
      owner = r.Owner;
    } else {
      DeviceRecord d;
      readDeviceRecord(c.Kind, c.RecordNo, d);
      recordNo = d.RecordNo;
      owner = d.Owner;
    }
    if (recordNo != c.RecordNo) fail("record number differs for " + where);
    if (owner != c.Owner) fail("owner differs for " + where);
  }
  std::vector<std::string> lines;
  readTextLines("Vt4471.Nws", &lines);
  for (const std::string& l : lines) {
    NewsLine n;
    if (!parseNewsLine(l, &n)) fail("news line \"" + l + "\"");
  }
  for (int k = 1; k <= 7; ++k) {
    std::string file = objectMessageFile(k);
    lines.clear();
    if (env().fileExists(file)) readTextLines(file, &lines);
    for (const std::string& l : lines) {
      ObjectMessage m;
      if (!parseObjectMessage(l, &m)) fail(file + " line \"" + l + "\"");
    }
  }
  return f;
}

}  // namespace vt::testing
