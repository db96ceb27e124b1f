// Looking at a kind's numbering without changing it: what the maintenance run needs to walk a kind's
// records and to prepare a new record before its number is issued. File errors stop the program with a
// run-time I/O error, as the numbering's own operations do (object_store.h).
#pragma once

#include <cstdint>
#include <set>

#include "store/game_tables.h"

namespace vt {

// The counter of <Kind>.ndx: 0 when the file is missing or empty; when it holds text or a negative
// number, the number of records in the .dta (what allocation counts on from).
int64_t issuedRecordCount(ObjectKind kind);
// The numbers listed in <Kind>.del (lines that are not whole numbers are skipped).
std::set<int64_t> freedRecordNos(ObjectKind kind);
// The number allocateRecordNo would issue now: the first valid line of .del, else the counter plus one;
// 0 when it would issue none. Only meaningful while no other program can allocate.
uint16_t nextRecordNo(ObjectKind kind);
// Whole records in <Kind>.dta (a record cut short does not count); 0 when the file is missing.
int64_t recordsOnDisk(ObjectKind kind);

}  // namespace vt
