// Every binary record of the game directory decoded from any bytes: encoding what was decoded and
// decoding that again gives the same record, and encoding it once more the same bytes.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "door/emulation.h"
#include "fuzz/fuzz_support.h"
#include "store/alliance_file.h"
#include "store/galaxy_map.h"
#include "store/object_record.h"
#include "store/player_record.h"
#include "store/state_files.h"

using namespace vt;

namespace {

// The input padded with zeros to n bytes (a record read from a short file).
std::vector<uint8_t> record(std::string_view bytes, std::size_t n) {
  std::vector<uint8_t> r(n, 0);
  std::memcpy(r.data(), bytes.data(), std::min(n, bytes.size()));
  return r;
}

void same(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a != b) std::abort();
}

template <typename R, typename Encode, typename Decode>
void roundTrip(std::string_view bytes, std::size_t size, Encode encode, Decode decode) {
  std::vector<uint8_t> in = record(bytes, size), once(size), twice(size);
  R first = decode(in.data());
  encode(first, once.data());
  R second = decode(once.data());
  if (!(first == second)) std::abort();
  encode(second, twice.data());
  same(once, twice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader in(data, size);
  const uint8_t kind = in.byte();
  std::string_view bytes = in.rest();

  switch (kind % 9) {
    case 0:
      roundTrip<ObjectRecord>(bytes, ObjectRecord::kSize, encodeObjectRecord, decodeObjectRecord);
      break;
    case 1:
      roundTrip<DeviceRecord>(bytes, DeviceRecord::kSize, encodeDeviceRecord, decodeDeviceRecord);
      break;
    case 2:
      roundTrip<PlayerRecord>(bytes, PlayerRecord::kSize, encodePlayerRecord, decodePlayerRecord);
      break;
    case 3:
      roundTrip<MapCell>(bytes, MapCell::kSize, encodeMapCell, decodeMapCell);
      break;
    case 4:
      roundTrip<AllianceRecord>(bytes, AllianceRecord::kSize, encodeAlliance, [](const uint8_t* p) {
        AllianceRecord r;
        decodeAlliance(p, &r);
        r.Reserved = 0;  // kept unread by design and always written as 0
        return r;
      });
      break;
    case 5:
      roundTrip<ShipyardList>(bytes, kShipyardFileSize, encodeShipyardList, [](const uint8_t* p) {
        ShipyardList l;
        decodeShipyardList(p, &l);
        return l;
      });
      break;
    case 6: {
      // A player file of any length: the slots it does not reach keep their values.
      PlayerTable t{}, u{};
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
      decodePlayerTable(p, bytes.size(), t);
      for (std::size_t slot = bytes.size() / PlayerRecord::kSize + 2; slot <= kPlayerSlots; ++slot)
        if (!(t[slot] == PlayerRecord{})) std::abort();
      std::vector<uint8_t> once(kPlayerFileSize), twice(kPlayerFileSize);
      encodePlayerTable(t, once.data());
      decodePlayerTable(once.data(), once.size(), u);
      for (int slot = 1; slot <= kPlayerSlots; ++slot)
        if (!(t[slot] == u[slot])) std::abort();
      encodePlayerTable(u, twice.data());
      same(once, twice);
      break;
    }
    case 7: {
      // A galaxy block cut anywhere.
      GalaxyCells a{}, b{};
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
      decodeGalaxyCells(p, std::min(bytes.size(), kGalaxyBlockSize), a);
      for (std::size_t c = bytes.size() / MapCell::kSize + 1; c < a.size(); ++c)
        if (!(a[c] == MapCell{})) std::abort();
      std::vector<uint8_t> once(kGalaxyBlockSize), twice(kGalaxyBlockSize);
      encodeGalaxyCells(a, once.data());
      decodeGalaxyCells(once.data(), once.size(), b);
      if (a != b) std::abort();
      encodeGalaxyCells(b, twice.data());
      same(once, twice);
      break;
    }
    default: {
      // The terminal description vt4471.EMU, and the templates cut at their placeholders.
      std::vector<uint8_t> in = record(bytes, TerminalEmulation::kFileSize);
      std::vector<uint8_t> once(TerminalEmulation::kFileSize), twice(TerminalEmulation::kFileSize);
      TerminalEmulation e = decodeEmulation(in.data());
      encodeEmulation(e, once.data());
      encodeEmulation(decodeEmulation(once.data()), twice.data());
      same(once, twice);
      for (std::string_view t : {std::string_view(e.cursorTemplate.str()), std::string_view(e.colourTemplate.str())}) {
        TemplateParts parts = splitTemplate(t);
        if (parts.after.size() > 5) std::abort();
        if (parts.before.size() + parts.between.size() + parts.after.size() > t.size()) std::abort();
      }
      break;
    }
  }
  return 0;
}
