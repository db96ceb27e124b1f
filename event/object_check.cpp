// Records are read and re-supplied one at a time, each under the .dta lock for that one operation, and a
// re-supplied record is written back whole at its place; the run holds the game directory to itself
// (platform/service_lock.h), so nothing changes between the read and the write.
#include "event/object_check.h"

#include <set>
#include <string>

#include "door/text_format.h"
#include "event/resupply.h"
#include "event/restore.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "store/issued_numbers.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/safe_text.h"

namespace vt {

namespace {

constexpr int kHeadingColour = 7;
constexpr int kDeletedColour = 12;
constexpr int kResuppliedColour = 14;
constexpr int kMaxCountedFreed = 10;
constexpr int kFreedBeforeRestore = 2;

struct WalkLayout {
  int headingRow;
  int windowTop;
  std::string headingTail;  // the device headings end in three blanks
  std::string ownedBy;      // " Owned by " for objects, "  Owned by " for devices
};

void openWindow(ObjectKind kind, int64_t count, const WalkLayout& at, ServiceScreen& screen) {
  screen.setColour(kHeadingColour);
  screen.gotoXY(3, at.headingRow);
  screen.write("There Are " + std::to_string(count) + " " + std::string(kindName(kind)) + "s to Check." +
               at.headingTail);
  screen.setWindow(3, at.windowTop, 76, at.windowTop + 2);
  screen.clearWindow();
}

void closeWindow(ServiceScreen& screen) { screen.setWindow(1, 1, 79, 25); }

// The walk shared by both record sizes. `line` writes the start of record j's line and returns its
// RecordNo; `resupply` handles a record that is not freed and ends its line.
template <typename ReadLine, typename Resupply, typename Restore>
void walk(ObjectKind kind, const WalkLayout& at, ServiceScreen& screen, KindTally& tally, ReadLine line,
          Resupply resupply, Restore restore) {
  int64_t count = issuedRecordCount(kind);
  openWindow(kind, count, at, screen);
  int colour = toInt(kind) + 8;
  int deleted = 0;
  if (env().fileExists(kindFileName(kind, "dta"))) {
    std::set<int64_t> freed = freedRecordNos(kind);
    int64_t held = recordsOnDisk(kind);
    for (int64_t j = 1; j <= count; ++j) {
      if (j > held) {
        // Promised by the counter but not in the file (a crash after the number was issued).
        lowerIssuedCount(kind);
        ++tally.unreadable;
        continue;
      }
      screen.setColour(colour);
      int32_t recordNo = line(static_cast<int32_t>(j));
      ++tally.checked;
      if (freed.count(recordNo) != 0) {
        screen.setColour(kDeletedColour);
        screen.write("   DELETED");
        screen.endLine();
        ++tally.freed;
        if (deleted < kMaxCountedFreed) ++deleted;
        continue;
      }
      resupply(static_cast<int32_t>(j));
    }
  }
  if (deleted > kFreedBeforeRestore) {
    screen.clearWindow();
    screen.write("Restoring..." + std::string(kindName(kind)));
    tally.restored = restore();
  }
  closeWindow(screen);
}

std::string ownerText(int owner) { return printableOwnerName(ownerName(owner)); }

}  // namespace

void checkObjects(ObjectKind kind, ServiceScreen& screen, KindTally& tally) {
  int k = toInt(kind);
  WalkLayout at{4 * k - 1, 4 * k, "", " Owned by "};
  auto line = [&](int32_t j) {
    ObjectRecord r;
    if (Status s = readObjectRecord(kind, j, r); !s) stopWithRuntimeError(s);
    screen.write(std::string(kindName(kind)) + " " + printableText(trimRight(r.Name.str())) + at.ownedBy +
                 ownerText(r.Owner));
    return static_cast<int32_t>(r.RecordNo);
  };
  auto resupply = [&](int32_t j) {
    if (env().random(10) != 9) {
      screen.endLine();
      return;
    }
    Status s = updateObjectRecord(kind, j, [&](ObjectRecord& r) {
      resupplyObject(kind, r);
      return true;
    });
    if (!s) stopWithRuntimeError(s);
    ++tally.resupplied;
    screen.setColour(kResuppliedColour);
    screen.write("   Re-Supplied " + std::string(kindName(kind)));
    screen.endLine();
  };
  walk(kind, at, screen, tally, line, resupply, [&] { return restoreObject(kind, screen); });
}

void checkDevices(ObjectKind kind, ServiceScreen& screen, KindTally& tally) {
  int k = toInt(kind);
  WalkLayout at{4 * k - 17, 4 * k - 16, "   ", "  Owned by "};
  auto line = [&](int32_t j) {
    DeviceRecord d;
    if (Status s = readDeviceRecord(kind, j, d); !s) stopWithRuntimeError(s);
    screen.write(std::string(kindName(kind)) + at.ownedBy + ownerText(d.Owner));
    return static_cast<int32_t>(d.RecordNo);
  };
  auto endOnly = [&](int32_t) { screen.endLine(); };
  walk(kind, at, screen, tally, line, endOnly, [&] { return restoreDevice(kind, screen); });
}

}  // namespace vt
