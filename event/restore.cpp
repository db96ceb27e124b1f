// A new object touches three files: its record, the numbering (.del or .ndx) and the galaxy map. They
// are written in the order that leaves every file consistent wherever the run is killed: first the
// record at the number about to be issued (while the number is still free, nothing refers to it), then
// the numbering issues it, then the map shows it. A run killed between the last two leaves a live
// record that no cell shows, which nothing misreads; never a cell naming a free record, and never a
// destroyed object's old record brought back to life under a newly issued number.
#include "event/restore.h"

#include <cstdio>
#include <string>

#include "event/object_names.h"
#include "event/resupply.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "store/galaxy_map.h"
#include "store/issued_numbers.h"
#include "store/news.h"
#include "store/object_record.h"
#include "store/object_store.h"

namespace vt {

namespace {

constexpr int kRestoredColour = 10;

struct Site {
  int galaxy, sector, cell;
};

std::string rightAligned(int n, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, n);
  return buf;
}

uint16_t announce(ObjectKind kind, ServiceScreen& screen) {
  screen.setColour(kRestoredColour);
  screen.write("   Restored.");
  uint16_t n = nextRecordNo(kind);
  screen.write(rightAligned(n, 4) + " ");
  screen.endLine();
  return n;
}

Site chooseSite() {
  Site s;
  s.galaxy = static_cast<int>(env().random(95)) + 1;
  s.sector = static_cast<int>(env().random(45)) + 1;
  s.cell = static_cast<int>(env().random(28)) + 10;
  return s;
}

OwnerCode computerOwner() { return static_cast<OwnerCode>(-static_cast<int>(env().random(7))); }

ObjectRecord buildObject(ObjectKind kind, uint16_t n) {
  ObjectRecord r;
  r.RecordNo = n;
  r.Owner = computerOwner();
  switch (kind) {
    case ObjectKind::Ship: {
      r.Name = makeObjectName(n, NameSet::A);
      r.Class = static_cast<uint8_t>(env().random(4) + 1);
      r.Strength = static_cast<uint16_t>(env().random(1000));
      refillEmptyItems(r.Items);
      uint32_t range = r.Class * 1000u;
      r.item(ItemKind::WarpEngines) = static_cast<uint16_t>(env().random(range) + 200);
      r.item(ItemKind::Phasors) = static_cast<uint16_t>(env().random(range) + 200);
      r.item(ItemKind::Transporters) = static_cast<uint16_t>(env().random(range) + 300);
      break;
    }
    case ObjectKind::Port:
      r.Name = makeObjectName(n + 200, NameSet::B);
      r.Class = 1;
      r.Strength = static_cast<uint16_t>(env().random(70));
      refillEmptyItems(r.Items);
      break;
    case ObjectKind::Starbase:
      r.Name = makeObjectName(n + 200, NameSet::A);
      r.Class = 1;
      r.Strength = static_cast<uint16_t>(env().random(60));
      refillEmptyItems(r.Items);
      break;
    default:  // Planet
      r.Name = makeObjectName(n, NameSet::B);
      r.Class = static_cast<uint8_t>(env().random(3));
      r.Strength = static_cast<uint16_t>(env().random(100));
      refillEmptyItems(r.Items);
      break;
  }
  return r;
}

// Issues the number prepared for; should another number come out (nothing else allocates while the
// run holds the directory, but the record must match its place whatever happens), the record follows.
template <typename Record, typename Write>
uint16_t issue(ObjectKind kind, Record& r, Write write) {
  uint16_t got = allocateRecordNo(kind);
  if (got != 0 && got != r.RecordNo) {
    r.RecordNo = got;
    if (Status s = write(kind, r); !s) stopWithRuntimeError(s);
  }
  return got;
}

}  // namespace

uint16_t restoreObject(ObjectKind kind, ServiceScreen& screen) {
  uint16_t n = announce(kind, screen);
  if (n == 0 || !isObjectRecordKind(kind)) return 0;
  Site at = chooseSite();
  GalaxyMap map;
  readGalaxy(at.galaxy, map);
  ObjectRecord r = buildObject(kind, n);
  if (Status s = writeObjectRecord(kind, r); !s) stopWithRuntimeError(s);
  if (issue(kind, r, writeObjectRecord) == 0) return 0;
  placeAndSave(kind, r.RecordNo, 0, r.Owner, at.sector, at.cell, map);
  appendNews(r.Owner, 0, static_cast<long>(NewsEvent::Constructed), toInt(kind), at.galaxy);
  return r.RecordNo;
}

uint16_t restoreDevice(ObjectKind kind, ServiceScreen& screen) {
  uint16_t n = announce(kind, screen);
  if (n == 0 || !isDeviceRecordKind(kind)) return 0;
  Site at = chooseSite();
  GalaxyMap map;
  readGalaxy(at.galaxy, map);
  DeviceRecord d;
  d.RecordNo = n;
  d.Owner = computerOwner();
  d.Alliance = 0;
  d.Strength = static_cast<uint8_t>(env().random(10));
  d.Mark = static_cast<uint8_t>(env().random(4) + 1);
  if (Status s = writeDeviceRecord(kind, d); !s) stopWithRuntimeError(s);
  if (issue(kind, d, writeDeviceRecord) == 0) return 0;
  placeAndSave(kind, d.RecordNo, 0, d.Owner, at.sector, at.cell, map);
  return d.RecordNo;
}

}  // namespace vt
