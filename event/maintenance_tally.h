// What one maintenance run did, for the game log's end line and for tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vt {

struct KindTally {
  int64_t checked = 0;     // records read
  int64_t resupplied = 0;
  int64_t freed = 0;       // records whose number is listed as free
  int64_t unreadable = 0;  // records the counter promised but the file does not hold (counter lowered)
  uint16_t restored = 0;   // number of the object built, 0 for none
};

struct MaintenanceTally {
  bool playerFileExisted = true;
  int64_t messagesPurged = 0;
  std::array<KindTally, 8> kinds{};  // index 1..7 by ObjectKind
};

// "purged 3 messages; Ship 412 checked, 40 re-supplied, restored #17; ..."
std::string describeTally(const MaintenanceTally& tally);

}  // namespace vt
