// The small state files: who died last (JustDied.Usr), the shipyard list with its daily stock flags
// (Pllist.Dta) and the date of the last visit (Datefil.Dat).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// One of the 14 shipyard offers: 7 bytes on disk.
struct ShipyardLine {
  static constexpr int kSize = 7;
  double Price = 0.0;     // 6-byte real: the price last computed for the line
  uint8_t Available = 0;  // 1 = can be bought today

  friend bool operator==(const ShipyardLine&, const ShipyardLine&) = default;
};

constexpr int kShipyardLines = 14;
constexpr int kShipyardFileSize = kShipyardLines * ShipyardLine::kSize;  // 98
// Lines whose flag has a second use: joining an alliance (13) and the transporter's alliance clue (14).
constexpr int kAllianceJoinLine = 13;
constexpr int kAllianceClueLine = 14;

using ShipyardList = std::array<ShipyardLine, kShipyardLines>;  // index 0 is line 1

void encodeShipyardList(const ShipyardList& list, uint8_t* out);  // 98 bytes
void decodeShipyardList(const uint8_t* in, ShipyardList* list);

// The run's copy of the shipyard list. `base` is what the file held when the visit loaded it, so the
// save can keep what other nodes changed meanwhile.
struct ShipyardRun {
  ShipyardList lines{};
  ShipyardList base{};
};
ShipyardRun& shipyardRun();
void resetShipyardRun();
// Line n (1..14) of the run's list.
ShipyardLine& shipyardLine(int n);

// JustDied.Usr
void recordDeath(std::string_view userName);
bool diedRecently(std::string_view userName);

// Pllist.Dta. Both stop the program with a run-time I/O error when the file system refuses them.
void loadShipyardList();
// Writes the list back under the file's lock, merged line by line and field by field with what other
// nodes saved since this visit loaded it: a field this visit changed takes this visit's value, any other
// field keeps the file's.
void saveShipyardList();
void resetShipyardStock();

// Datefil.Dat
void stampDateFile();

}  // namespace vt
