// Record reads and writes of the object store, each under the .dta file's lock for one operation.
#include "store/object_store.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/env.h"
#include "platform/fatal.h"
#include "store/store_merge.h"
#include "store/store_state.h"

namespace vt {

std::string kindFileName(ObjectKind kind, std::string_view extension) {
  return std::string(kindName(kind)) + "." + std::string(extension);
}

namespace {

Status noteError(Status s) {
  if (!s.ok() && storeState().pendingIoError == 0) storeState().pendingIoError = s.code;
  return s;
}

// Creates a missing .dta empty (the file a record read expects to find).
Status ensureDataFile(const std::string& name) {
  if (env().fileExists(name)) return {};
  std::unique_ptr<File> f;
  return env().openFile(name, {.write = true, .create = true, .lock = LockMode::Exclusive}, &f);
}

// Reads record n into buf (zeroed first). Beyond the end, or a record cut short, gives zeros.
Status readRecordAt(File& f, int32_t number, std::size_t size, uint8_t* buf) {
  std::memset(buf, 0, size);
  if (number < 1) return {};
  std::size_t got = 0;
  Status s = f.readAt(static_cast<uint64_t>(number - 1) * size, buf, size, &got);
  if (!s.ok() || (got != 0 && got != size)) {
    std::memset(buf, 0, size);
    return s.ok() ? Status::error(kDiskReadError, "read", f.name()) : s;
  }
  return {};
}

// Writes record n; an extending write that fails is cut back to the old length.
Status writeRecordAt(File& f, int32_t number, std::size_t size, const uint8_t* buf) {
  uint64_t oldSize = 0;
  if (Status s = f.size(&oldSize); !s) return s;
  uint64_t at = static_cast<uint64_t>(number - 1) * size;
  Status s = f.writeAt(at, buf, size);
  if (!s.ok() && at + size > oldSize) f.truncate(oldSize);
  return s;
}

Status readBytes(ObjectKind kind, int32_t number, uint8_t* buf, bool creationIsFatal) {
  std::size_t size = recordSize(kind);
  std::memset(buf, 0, size);
  std::string name = kindFileName(kind, "dta");
  std::unique_ptr<File> f;
  Status s = env().openFile(name, {.lock = LockMode::Shared}, &f);
  if (s.code == kFileNotFound) {
    // Only a missing file costs the look before: the usual read is one open under one lock.
    if (Status made = ensureDataFile(name); !made) {
      if (creationIsFatal) stopWithRuntimeError(made);
      return noteError(made);
    }
    s = env().openFile(name, {.lock = LockMode::Shared}, &f);
  }
  if (!s) return noteError(s);
  return noteError(readRecordAt(*f, number, size, buf));
}

Status writeBytes(ObjectKind kind, int32_t number, const uint8_t* buf) {
  std::unique_ptr<File> f;
  Status s = env().openFile(kindFileName(kind, "dta"), {.write = true, .create = true, .lock = LockMode::Exclusive}, &f);
  if (!s) return noteError(s);
  return noteError(writeRecordAt(*f, number, recordSize(kind), buf));
}

// Read-merge-write of one record under the .dta lock; `merge` sees theirs and returns false to skip.
template <typename Rec, typename Decode, typename Encode, typename Merge>
Status lockedUpdate(ObjectKind kind, int32_t number, Decode decode, Encode encode, Merge merge) {
  std::size_t size = recordSize(kind);
  if (size == 0 || number < 1 || number > 0xFFFF) return {};
  std::unique_ptr<File> f;
  Status s = env().openFile(kindFileName(kind, "dta"), {.write = true, .create = true, .lock = LockMode::Exclusive}, &f);
  if (!s) return noteError(s);
  std::vector<uint8_t> buf(size);
  if (s = readRecordAt(*f, number, size, buf.data()); !s) return noteError(s);
  Rec rec = decode(buf.data());
  if (!merge(rec)) return {};
  encode(rec, buf.data());
  return noteError(writeRecordAt(*f, number, size, buf.data()));
}

}  // namespace

Status readObjectRecord(ObjectKind kind, int32_t number, ObjectRecord& out) {
  out = ObjectRecord{};
  if (!isObjectRecordKind(kind)) return {};
  uint8_t buf[ObjectRecord::kSize];
  Status s = readBytes(kind, number, buf, false);
  out = decodeObjectRecord(buf);
  return s;
}

Status readDeviceRecord(ObjectKind kind, int32_t number, DeviceRecord& out) {
  out = DeviceRecord{};
  if (!isDeviceRecordKind(kind)) return {};
  uint8_t buf[DeviceRecord::kSize];
  Status s = readBytes(kind, number, buf, true);
  out = decodeDeviceRecord(buf);
  return s;
}

Status writeObjectRecord(ObjectKind kind, const ObjectRecord& record) {
  if (record.RecordNo == 0 || !isObjectRecordKind(kind)) return {};
  uint8_t buf[ObjectRecord::kSize];
  encodeObjectRecord(record, buf);
  return writeBytes(kind, record.RecordNo, buf);
}

Status writeDeviceRecord(ObjectKind kind, const DeviceRecord& record) {
  if (record.RecordNo == 0 || !isDeviceRecordKind(kind)) return {};
  uint8_t buf[DeviceRecord::kSize];
  encodeDeviceRecord(record, buf);
  return writeBytes(kind, record.RecordNo, buf);
}

Status updateObjectRecord(ObjectKind kind, int32_t number, const std::function<bool(ObjectRecord&)>& change) {
  if (!isObjectRecordKind(kind)) return {};
  return lockedUpdate<ObjectRecord>(kind, number, decodeObjectRecord, encodeObjectRecord, change);
}

Status updateDeviceRecord(ObjectKind kind, int32_t number, const std::function<bool(DeviceRecord&)>& change) {
  if (!isDeviceRecordKind(kind)) return {};
  return lockedUpdate<DeviceRecord>(kind, number, decodeDeviceRecord, encodeDeviceRecord, change);
}

// Writes back what this node changed in a record it held across the caller's input, merged with what
// other nodes wrote meanwhile; a record another node freed or took over is not written, and `mine`
// becomes the record as it stands on disk.
template <typename Record, typename Decode, typename Encode, typename Merge, typename Write>
bool saveMergedRecord(ObjectKind kind, const Record& base, Record& mine, Decode decode, Encode encode, Merge merge,
                      Write writeWhole) {
  if (lastWriterWins()) return writeWhole(kind, mine).ok();
  bool written = false;
  lockedUpdate<Record>(kind, mine.RecordNo, decode, encode, [&](Record& disk) {
    // Lock order .dta -> .del: the .del lock is taken inside the .dta lock, never the other way.
    Record merged;
    bool freed = base.RecordNo != 0 && isRecordNoFreed(kind, mine.RecordNo);
    if (freed || merge(base, mine, disk, merged) == MergeResult::Gone) {
      mine = disk;
      return false;
    }
    disk = merged;
    mine = merged;
    written = true;
    return true;
  });
  return written;
}

bool saveObjectRecord(ObjectKind kind, const ObjectRecord& base, ObjectRecord& mine) {
  if (mine.RecordNo == 0 || !isObjectRecordKind(kind)) return true;
  return saveMergedRecord(kind, base, mine, decodeObjectRecord, encodeObjectRecord, mergeObjectRecord,
                          writeObjectRecord);
}

bool saveDeviceRecord(ObjectKind kind, const DeviceRecord& base, DeviceRecord& mine) {
  if (mine.RecordNo == 0 || !isDeviceRecordKind(kind)) return true;
  return saveMergedRecord(kind, base, mine, decodeDeviceRecord, encodeDeviceRecord, mergeDeviceRecord,
                          writeDeviceRecord);
}

}  // namespace vt
