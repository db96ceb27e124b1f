/*
 * Reads a game directory's player, ship and galaxy files as raw bytes and cross-checks them,
 * collecting each disagreement as text in the audit's violations. A wrong player or map size ends
 * the audit at once, because the decoding that follows relies on full-size files. Otherwise the
 * passes build on each other: the seats give the ship owners, the counter and free list give the
 * valid numbers, and the map scan gives the ship cells. The last passes compare those tables from
 * map to player and from player to map, so they must come after the others.
 */
#include "support/universe_audit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "support/game_dir.h"

namespace vt::testing {

namespace {

// Sizes in bytes and table dimensions. They fix the expected lengths: 100 slots of 93 bytes make
// 9300, and 100 * 50 * 48 cells of 5 bytes make 1200000.
constexpr std::size_t kSlotSize = 93, kSlots = 100;
constexpr std::size_t kShipSize = 83;
constexpr std::size_t kCellSize = 5, kCellsPerSector = 48, kSectors = 50, kGalaxies = 100;

// The cast keeps bytes from 0x80 up positive where char is signed: 0xFF reads as 255, not -1. The
// caller must know that the offset lies inside the string.
unsigned u8(const std::string& b, std::size_t at) { return static_cast<uint8_t>(b[at]); }
unsigned u16(const std::string& b, std::size_t at) { return u8(b, at) | (u8(b, at + 1) << 8); }
// Low byte first, put together unsigned so that the top byte may reach the sign bit; four 0xFF
// bytes give -1.
int32_t i32(const std::string& b, std::size_t at) {
  return static_cast<int32_t>(u8(b, at) | (u8(b, at + 1) << 8) | (u8(b, at + 2) << 16) | (u8(b, at + 3) << 24));
}
// A length byte, then the characters. The length is capped at the field's capacity, so a byte of
// 200 in a 25-character field yields 25 characters.
std::string pstring(const std::string& b, std::size_t at, std::size_t capacity) {
  std::size_t n = std::min<std::size_t>(u8(b, at), capacity);
  return b.substr(at + 1, n);
}

struct Slot {
  int no = 0;
  std::string user;
  int ship = 0, galaxy = 0, sector = 0;
};

struct Place {
  int galaxy, sector, cell;
};

// "12\r\n7\r\n" gives 12 and 7. A last line without a newline still counts, and empty lines are
// skipped.
std::vector<int> numberLines(const std::string& text) {
  std::vector<int> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A taken number's line is blanked with spaces (a kill can cut that short, leaving digits and
    // spaces mixed): like the game, the audit reads no number there.
    if (!line.empty() && line.find(' ') == std::string::npos) out.push_back(std::atoi(line.c_str()));
    at = end + 1;
  }
  return out;
}

}  // namespace

UniverseAudit auditUniverse(const std::string& dir, bool everyShipPlaced) {
  UniverseAudit a;
  // Notes the problem and lets the audit go on, so one run can report several.
  auto fail = [&](const std::string& what) { a.violations.push_back(what); };
  std::string players = readFileBytes(dir + "/Player.dta");
  std::string ships = readFileBytes(dir + "/Ship.dta");
  std::string map = readFileBytes(dir + "/Galaxy.dta");
  if (players.size() < kSlots * kSlotSize) fail("Player.dta has " + std::to_string(players.size()) + " bytes");
  if (map.size() != kGalaxies * kSectors * kCellsPerSector * kCellSize)
    fail("Galaxy.dta has " + std::to_string(map.size()) + " bytes");
  if (!a.violations.empty()) return a;

  std::vector<Slot> seated;
  std::map<std::string, int> byName;
  std::map<int, int> byShip;
  for (std::size_t n = 1; n <= kSlots; ++n) {
    std::size_t at = (n - 1) * kSlotSize;
    // The sector is a single signed byte, while the number, ship and galaxy are four bytes each.
    Slot s{i32(players, at), pstring(players, at + 4, 25), i32(players, at + 56), i32(players, at + 60),
           static_cast<int8_t>(u8(players, at + 64))};
    if (s.no <= 0) continue;
    if (s.no != static_cast<int>(n)) fail("slot " + std::to_string(n) + " holds player number " + std::to_string(s.no));
    // Names are compared with their trailing blanks; these are trimmed just for seatedNames below.
    if (byName.count(s.user)) fail("\"" + s.user + "\" seated in slots " + std::to_string(byName[s.user]) + " and " + std::to_string(n));
    byName[s.user] = static_cast<int>(n);
    if (s.ship > 0 && byShip.count(s.ship))
      fail("ship " + std::to_string(s.ship) + " belongs to slots " + std::to_string(byShip[s.ship]) + " and " + std::to_string(n));
    if (s.ship > 0) byShip[s.ship] = static_cast<int>(n);
    seated.push_back(s);
    std::string shown = s.user;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    a.seatedNames.push_back(shown);
  }
  a.seatedPlayers = static_cast<int>(seated.size());

  // Numbering.
  std::vector<int> counter = numberLines(readFileBytes(dir + "/Ship.ndx"));
  int issued = counter.empty() ? 0 : counter[0];
  std::set<int> freed;
  for (int n : numberLines(readFileBytes(dir + "/Ship.del"))) {
    if (!freed.insert(n).second) fail("ship number " + std::to_string(n) + " listed twice as free");
    if (n > issued) fail("free ship number " + std::to_string(n) + " beyond the counter " + std::to_string(issued));
  }
  // The division ignores a partial record at the end, and one record more than the counter is
  // accepted: a counter of 12 allows 13.
  if (ships.size() / kShipSize > static_cast<std::size_t>(issued) + 1)
    fail("Ship.dta holds " + std::to_string(ships.size() / kShipSize) + " records, the counter " + std::to_string(issued));

  // Every ship on the map, at most once.
  std::map<int, std::vector<Place>> shipCells;
  // Keyed by kind and number together, since the same number may be used once by each kind.
  std::map<std::pair<int, int>, int> objectCells;
  for (std::size_t g = 1; g <= kGalaxies; ++g)
    for (std::size_t s = 1; s <= kSectors; ++s)
      for (std::size_t c = 1; c <= kCellsPerSector; ++c) {
        // Galaxies, sectors and cells count from 1 but are stored from 0: galaxy 1, sector 2, cell
        // 3 is cell 50, at byte 250.
        std::size_t at = (((g - 1) * kSectors + (s - 1)) * kCellsPerSector + (c - 1)) * kCellSize;
        int rec = static_cast<int>(u16(map, at));
        int kind = static_cast<int>(u8(map, at + 2));
        if (rec == 0 || kind < 1 || kind > 7) continue;
        // Testing for exactly 2 reports an object once, however many more cells hold it.
        if (++objectCells[{kind, rec}] == 2)
          fail("object " + std::to_string(rec) + " of kind " + std::to_string(kind) + " stands on the map twice");
        if (kind == 1) shipCells[rec].push_back({static_cast<int>(g), static_cast<int>(s), static_cast<int>(c)});
      }
  for (auto& [rec, cells] : shipCells) {
    if (freed.count(rec)) fail("ship " + std::to_string(rec) + " stands on the map and is listed free");
    if (rec > issued) fail("ship " + std::to_string(rec) + " on the map beyond the counter");
    // A map entry with record 0 was skipped above, so the subtraction cannot wrap.
    std::size_t at = static_cast<std::size_t>(rec - 1) * kShipSize;
    if (at + kShipSize > ships.size()) {
      fail("ship " + std::to_string(rec) + " on the map has no record");
      continue;
    }
    if (static_cast<int>(u16(ships, at + 26)) != rec) fail("ship record " + std::to_string(rec) + " holds another number");
    int owner = static_cast<int8_t>(u8(ships, at + 28));
    // An owner outside 1 to 100 is no player, so the ship needs no matching seat.
    if (owner >= 1 && owner <= 100) {
      auto it = std::find_if(seated.begin(), seated.end(), [&](const Slot& s) { return s.no == owner; });
      if (it == seated.end() || it->ship != rec)
        fail("ship " + std::to_string(rec) + " of player " + std::to_string(owner) + " stands on the map without its player");
      else if (it->galaxy != cells[0].galaxy || it->sector != cells[0].sector)
        fail("ship " + std::to_string(rec) + " stands in galaxy " + std::to_string(cells[0].galaxy) + " sector " +
             std::to_string(cells[0].sector) + ", its player's record says " + std::to_string(it->galaxy) + "/" +
             std::to_string(it->sector));
    }
  }

  // Every seated player's ship: his own record, in use, on the map (when the map must show it).
  for (const Slot& s : seated) {
    std::string who = "player " + std::to_string(s.no) + " (" + s.user + ")";
    if (s.ship <= 0) {
      // Lost, or never made: a newcomer who hung up before naming his ship is seated without one and
      // gets it at his next call. No ship record is his then.
      ++a.shiplessPlayers;
      continue;
    }
    if (freed.count(s.ship)) fail(who + "'s ship " + std::to_string(s.ship) + " is listed free");
    if (s.ship > issued) fail(who + "'s ship " + std::to_string(s.ship) + " beyond the counter");
    std::size_t at = static_cast<std::size_t>(s.ship - 1) * kShipSize;
    if (at + kShipSize > ships.size()) {
      fail(who + "'s ship " + std::to_string(s.ship) + " has no record");
      continue;
    }
    if (static_cast<int>(u16(ships, at + 26)) != s.ship || static_cast<int8_t>(u8(ships, at + 28)) != s.no)
      fail(who + "'s ship record " + std::to_string(s.ship) + " is not his");
    if (!shipCells.count(s.ship)) {
      // Counted in either mode, but a violation just when the caller says that the map must show
      // each ship.
      ++a.shipsOffMap;
      if (everyShipPlaced) fail(who + "'s ship " + std::to_string(s.ship) + " is not on the map");
    }
  }

  // Numbers issued that nothing uses and nothing lists as free.
  for (int n = 1; n <= issued; ++n) {
    std::size_t at = static_cast<std::size_t>(n - 1) * kShipSize;
    if (freed.count(n) || shipCells.count(n) || byShip.count(n)) continue;
    // A number without a complete record gets owner 0 and is therefore not counted as leaked.
    int owner = at + kShipSize <= ships.size() ? static_cast<int8_t>(u8(ships, at + 28)) : 0;
    if (owner >= 1 && owner <= 100) ++a.leakedNumbers;  // a player's ship whose seat never came
  }

  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(".vt", 0) == 0) ++a.tempFiles;
  return a;
}

}  // namespace vt::testing
