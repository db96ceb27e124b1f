// The run holds the game directory to itself (platform/service_lock.h), so a kind's records are read
// in one go under the .dta's lock, and each re-supplied record is read again, changed and written back
// whole at its place under the lock for that one operation.
#include "event/object_check.h"

#include <set>
#include <string>

#include "door/text_format.h"
#include "event/resupply.h"
#include "event/restore.h"
#include "platform/dos_text.h"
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

// The records of the kind's .dta, whole ones only ("" when the file is missing).
std::string recordBytes(ObjectKind kind) {
  std::string name = kindFileName(kind, "dta");
  std::string bytes;
  if (!env().fileExists(name)) return bytes;
  Status s = readWholeFile(name, &bytes);
  if (!s && s.code != kFileNotFound) stopWithRuntimeError(s);
  bytes.resize(bytes.size() - bytes.size() % recordSize(kind));
  return bytes;
}

// The walk shared by both record sizes. `line` writes the start of a record's line and returns its
// RecordNo; `resupply` handles record j when it is not freed and ends its line.
template <typename ReadLine, typename Resupply, typename Restore>
void walk(ObjectKind kind, const WalkLayout& at, ServiceScreen& screen, KindTally& tally, ReadLine line,
          Resupply resupply, Restore restore) {
  int64_t count = issuedRecordCount(kind);
  openWindow(kind, count, at, screen);
  int colour = toInt(kind) + 8;
  int deleted = 0;
  if (env().fileExists(kindFileName(kind, "dta"))) {
    std::set<int64_t> freed = freedRecordNos(kind);
    std::string bytes = recordBytes(kind);
    std::size_t size = recordSize(kind);
    int64_t held = static_cast<int64_t>(bytes.size() / size);
    for (int64_t j = 1; j <= count; ++j) {
      if (j > held) {
        // Promised by the counter but not in the file (a crash after the number was issued).
        lowerIssuedCount(kind);
        ++tally.unreadable;
        continue;
      }
      screen.setColour(colour);
      int32_t recordNo = line(reinterpret_cast<const uint8_t*>(bytes.data()) + (j - 1) * size);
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
  // The run has the directory to itself: the free list loses the blank lines that taking numbers
  // left at its head. One that cannot be written afresh now is as good as it was.
  (void)tidyFreeList(kind);
  closeWindow(screen);
}

std::string ownerText(int owner) { return printableOwnerName(ownerName(owner)); }

}  // namespace

void checkObjects(ObjectKind kind, ServiceScreen& screen, KindTally& tally) {
  int k = toInt(kind);
  WalkLayout at{4 * k - 1, 4 * k, "", " Owned by "};
  auto line = [&](const uint8_t* bytes) {
    ObjectRecord r = decodeObjectRecord(bytes);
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
  auto line = [&](const uint8_t* bytes) {
    DeviceRecord d = decodeDeviceRecord(bytes);
    screen.write(std::string(kindName(kind)) + at.ownedBy + ownerText(d.Owner));
    return static_cast<int32_t>(d.RecordNo);
  };
  auto endOnly = [&](int32_t) { screen.endLine(); };
  walk(kind, at, screen, tally, line, endOnly, [&] { return restoreDevice(kind, screen); });
}

}  // namespace vt
