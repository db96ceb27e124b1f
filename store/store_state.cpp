/*
 * Holds the run's single state and moves records between it and the object store. Each buffer has
 * a base copy, renewed at every load and save, which the next save merges against.
 */
#include "store/store_state.h"

#include "store/object_store.h"

namespace vt {

namespace {
StoreState& instance() {
  static StoreState state;
  return state;
}
}  // namespace

StoreState& storeState() { return instance(); }
void resetStoreState() { instance() = StoreState{}; }

// Leaves objectKind alone, though the object and device saves go by it: the caller must keep it
// matching.
void loadCurrentObject(int32_t number, ObjectKind kind) {
  StoreState& s = storeState();
  if (isObjectRecordKind(kind)) {
    readObjectRecord(kind, number, s.object);
    s.objectBase = s.object;
  } else if (isDeviceRecordKind(kind)) {
    readDeviceRecord(kind, number, s.device);
    s.deviceBase = s.device;
  }
}

bool saveCurrentObject() {
  StoreState& s = storeState();
  bool ok = saveObjectRecord(s.objectKind, s.objectBase, s.object);
  // Copied after a failed save too, so that the next merge starts from the disk's record.
  s.objectBase = s.object;
  return ok;
}

bool saveCurrentDevice() {
  StoreState& s = storeState();
  bool ok = saveDeviceRecord(s.objectKind, s.deviceBase, s.device);
  s.deviceBase = s.device;
  return ok;
}

bool saveCurrentShip() {
  StoreState& s = storeState();
  bool ok = saveObjectRecord(ObjectKind::Ship, s.shipBase, s.ship);
  s.shipBase = s.ship;
  return ok;
}

int findFreePosition(int start) {
  StoreState& s = storeState();
  return findFreePositionIn(s.player.Sector, start, s.galaxy);
}

}  // namespace vt
