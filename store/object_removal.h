// Removing a destroyed object from the numbering exactly once, however many nodes destroy it at the
// same moment.
#pragma once

#include "store/object_record.h"

namespace vt {

// Frees the record number of the object `seen` names, under the .dta lock, when the file still holds
// that object (same RecordNo, Owner and, for records, Name) and the number is not listed as free yet.
// True for the one caller that freed it; false when another node destroyed, captured or replaced the
// object first (nothing is changed then).
bool releaseObjectRecord(ObjectKind kind, const ObjectRecord& seen);
bool releaseDeviceRecord(ObjectKind kind, const DeviceRecord& seen);

}  // namespace vt
