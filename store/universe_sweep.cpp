// Operations that reach from the map into the object records: the nuclear strike on a sector and the
// sweep that hands back a departing player's holdings. Each record changes under its own lock
// (updateObjectRecord), never under the Galaxy.dta lock.
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_report.h"

namespace vt {

int32_t halveCrewsInSector(int sector, const GalaxyMap& map) {
  if (!validSector(sector)) return 0;
  int32_t toll = 0;
  for (int c = 1; c <= kCellsPerSector; ++c) {
    const MapCell& m = map.at(sector, c);
    if (m.Owner < -6 || toInt(m.Kind) >= 5 || m.RecordNo == 0 || m.Kind == ObjectKind::None) continue;
    updateObjectRecord(m.Kind, m.RecordNo, [&](ObjectRecord& r) {
      for (int i = 1; i <= 4; ++i) {
        toll += r.Items[i] / 2;
        r.Items[i] = static_cast<uint16_t>(r.Items[i] / 2);
      }
      return true;
    });
  }
  return toll;
}

void removePlayerFromUniverse(int playerNo, GalaxyMap& map) {
  writeLocalLine("Removing Player from Universe........");
  if (!env().fileExists("Galaxy.dta")) return;  // no map: nothing can be found
  for (int g = 1; g <= kGalaxies; ++g) {
    readGalaxy(g, map);
    bool changed = false;
    for (MapCell& cell : map.cells) {
      if (decodeOwner(cell.Owner) != playerNo) continue;
      OwnerCode was = cell.Owner;
      // Ordinary holdings go to nobody or to a computer race (0, -1..-5). Codes 1..5 would be players,
      // who would inherit the departing player's universe.
      OwnerCode now = cell.Owner == playerNo ? static_cast<OwnerCode>(-static_cast<int>(env().random(6)))
                                             : owner::kUnheldObjective;
      // The record changes only while it still names the player's holding: one another node captured
      // meanwhile stays with its captor, and its cell shows the captor.
      OwnerCode holder = now;
      if (isObjectRecordKind(cell.Kind)) {
        updateObjectRecord(cell.Kind, cell.RecordNo, [&](ObjectRecord& r) {
          if (r.Owner != was) {
            if (r.RecordNo == cell.RecordNo) holder = r.Owner;
            return false;
          }
          r.Owner = now;
          return true;
        });
      } else if (isDeviceRecordKind(cell.Kind)) {
        updateDeviceRecord(cell.Kind, cell.RecordNo, [&](DeviceRecord& r) {
          if (r.Owner != was) {
            if (r.RecordNo == cell.RecordNo) holder = r.Owner;
            return false;
          }
          r.Owner = now;
          return true;
        });
      }
      cell.Owner = holder;
      changed = true;
    }
    if (changed) writeGalaxy(map);
  }
}

}  // namespace vt
