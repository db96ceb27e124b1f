// Record numbering over damaged .ndx, .del and .dta files (text, negative or huge numbers, junk
// lines, a .dta of any length): numbers are handed out and freed without failing, a freed number is
// listed, and reading any record gives a record or an all-zero one.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "store/object_store.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzEnv& e = fuzz::FuzzEnv::instance();
  e.reset();
  fuzz::InputReader in(data, size);
  const ObjectKind kind = in.byte() & 1 ? ObjectKind::Ship : ObjectKind::Mine;
  const uint8_t present = in.byte();
  const int32_t freed = in.int32();
  const int32_t wanted = in.int32();
  std::string_view ndx = in.part(), del = in.part(), dta = in.rest();
  if (present & 1) e.put(kindFileName(kind, "ndx"), ndx);
  if (present & 2) e.put(kindFileName(kind, "del"), del);
  if (present & 4 || kind == ObjectKind::Mine) e.put(kindFileName(kind, "dta"), dta);

  for (int i = 0; i < (present >> 4) % 4; ++i) allocateRecordNo(kind);
  if (freed >= 1 && freed <= 0xFFFF) {
    freeRecordNo(kind, freed);
    if (!isRecordNoFreed(kind, freed)) std::abort();
    freeRecordNo(kind, freed);
  }
  allocateRecordNo(kind);
  if (present & 8) lowerIssuedCount(kind);

  if (kind == ObjectKind::Ship) {
    ObjectRecord r;
    Status s = readObjectRecord(kind, wanted, r);
    if ((!s.ok() || wanted <= 0) && !(r == ObjectRecord{})) std::abort();
  } else {
    DeviceRecord r;
    readDeviceRecord(kind, wanted, r);
  }
  return 0;
}
