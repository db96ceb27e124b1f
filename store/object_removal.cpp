// Two nodes that fire at the same target both see it reach strength 0. The record update's exclusive
// .dta lock orders them: the first finds the object as it saw it and lists its number in .del (lock
// order .dta -> .del); the second finds the number listed, or the record re-issued to another object,
// and gets false, so the news, the experience and the freed number happen once.
#include "store/object_removal.h"

#include "store/object_store.h"
#include "store/store_merge.h"

namespace vt {

namespace {
template <typename Record>
bool sameObject(const Record& disk, const Record& seen);

template <>
bool sameObject(const ObjectRecord& disk, const ObjectRecord& seen) {
  return disk.RecordNo == seen.RecordNo && disk.Owner == seen.Owner && disk.Name == seen.Name;
}
template <>
bool sameObject(const DeviceRecord& disk, const DeviceRecord& seen) {
  return disk.RecordNo == seen.RecordNo && disk.Owner == seen.Owner;
}
}  // namespace

bool releaseObjectRecord(ObjectKind kind, const ObjectRecord& seen) {
  if (seen.RecordNo == 0 || !isObjectRecordKind(kind)) return false;
  if (lastWriterWins()) {
    freeRecordNo(kind, seen.RecordNo);
    return true;
  }
  bool released = false;
  updateObjectRecord(kind, seen.RecordNo, [&](ObjectRecord& disk) {
    if (sameObject(disk, seen) && !isRecordNoFreed(kind, seen.RecordNo)) {
      freeRecordNo(kind, seen.RecordNo);
      released = true;
    }
    return false;
  });
  return released;
}

bool releaseDeviceRecord(ObjectKind kind, const DeviceRecord& seen) {
  if (seen.RecordNo == 0 || !isDeviceRecordKind(kind)) return false;
  if (lastWriterWins()) {
    freeRecordNo(kind, seen.RecordNo);
    return true;
  }
  bool released = false;
  updateDeviceRecord(kind, seen.RecordNo, [&](DeviceRecord& disk) {
    if (sameObject(disk, seen) && !isRecordNoFreed(kind, seen.RecordNo)) {
      freeRecordNo(kind, seen.RecordNo);
      released = true;
    }
    return false;
  });
  return released;
}

}  // namespace vt
