// The object record store: one .dta file of fixed-size records per kind, numbered from a counter file
// (.ndx) and a list of freed numbers (.del). Every operation opens its files, locks them for the length
// of the operation, and closes them before it returns. See record_numbers.cpp for how nodes share the
// numbering and store_merge.h for how a record held across a visit is written back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/status.h"
#include "store/object_record.h"

namespace vt {

// "<Kind>.dta", "<Kind>.ndx", ...
std::string kindFileName(ObjectKind kind, std::string_view extension);

// Reads record n of a Ship, Port, Starbase or Planet (creating an empty .dta when it is missing). A
// number beyond the end of the file, or 0, gives an all-zero record (RecordNo 0, which no write will
// place anywhere); a file error leaves `out` zeroed as well and is returned, never fatal.
Status readObjectRecord(ObjectKind kind, int32_t number, ObjectRecord& out);
// The same for a Mine, Probe or Seeker. Creating a missing .dta is fatal for these kinds.
Status readDeviceRecord(ObjectKind kind, int32_t number, DeviceRecord& out);

// Writes the record at the place its own RecordNo names; nothing at all for RecordNo 0 (the .dta is not
// even created). A refused write (a full disk) leaves the file as it was: the record is written whole
// at its own place or the file is cut back to its old length.
Status writeObjectRecord(ObjectKind kind, const ObjectRecord& record);
Status writeDeviceRecord(ObjectKind kind, const DeviceRecord& record);

// Read, change and write one record under one exclusive lock, so a change made here cannot be undone by
// another node's read-modify-write in between. `change` returns false to leave the record as it was.
Status updateObjectRecord(ObjectKind kind, int32_t number, const std::function<bool(ObjectRecord&)>& change);
Status updateDeviceRecord(ObjectKind kind, int32_t number, const std::function<bool(DeviceRecord&)>& change);

// ---- Numbering (record_numbers.cpp). File errors here stop the program (run-time I/O error). ----
// A number for a new object: the oldest freed one, else the counter plus one. A missing counter
// beside a .dta counts on from the records the .dta holds and is made afresh; 0 when the kind has no
// .dta and no counter (nothing is created then).
uint16_t allocateRecordNo(ObjectKind kind);
// Lists the number as free again. A number already listed is not listed twice.
void freeRecordNo(ObjectKind kind, int32_t number);
// The same, with a refused file operation returned instead of stopping the program (the seat of a new
// player reports a full disk to the caller). After an error no number was issued or freed.
Status tryAllocateRecordNo(ObjectKind kind, uint16_t* number);
Status tryFreeRecordNo(ObjectKind kind, int32_t number);
// Whether the number is listed in the kind's .del.
bool isRecordNoFreed(ObjectKind kind, int32_t number);
// Lowers the counter by one (maintenance run, when a promised record cannot be read).
void lowerIssuedCount(ObjectKind kind);
// Writes .del afresh without the blank lines that taking numbers left at its head (record_numbers.cpp),
// under its lock; a list that has none is not touched. The maintenance run tidies every list so.
Status tidyFreeList(ObjectKind kind);

// Writes a record this run has held since it read `base`, merged field by field with what the file now
// holds (store_merge.h). Returns false, writing nothing, when another node destroyed, captured or
// replaced the object meanwhile; `mine` then holds the record as it now is on disk. On success `mine`
// holds the merged record that was written.
bool saveObjectRecord(ObjectKind kind, const ObjectRecord& base, ObjectRecord& mine);
bool saveDeviceRecord(ObjectKind kind, const DeviceRecord& base, DeviceRecord& mine);

}  // namespace vt
