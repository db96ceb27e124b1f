/*
 * Books a day's gains into the shared player and ship records, and dailyArrival saves both once
 * the planets are done. Before that, walkPlanets reads the planet file as one snapshot and hands
 * each planet of the player to planetNight, which writes it back at once and undoes its gains if
 * that fails. The Walk carries the counts of the pass, and its key planets help decide afterwards
 * whether winGame runs.
 */
#include "economy/daily_arrival.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "economy/planet_yield.h"
#include "platform/env.h"
#include "shell/shell_state.h"
#include "store/galaxy_map.h"
#include "store/hall_of_fame.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {

bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

// A failure to find, open or read the file gives an empty string, so the callers treat it like a
// file without data.
std::string readShared(std::string_view name) {
  std::string content;
  std::unique_ptr<File> f;
  if (!env().fileExists(name) || !env().openFile(name, {.lock = LockMode::Shared}, &f).ok()) return content;
  uint64_t size = 0;
  if (!f->size(&size).ok()) return content;
  content.resize(size);
  std::size_t got = 0;
  if (!f->readAt(0, content.data(), content.size(), &got).ok()) got = 0;
  content.resize(got);
  return content;
}

void experienceForPlaying(DoorContext& ctx) {
  PlayerRecord& p = storeState().player;
  setColour(13, 0, ctx);
  writeLine("", ctx);
  const int n = static_cast<int>(env().random(50)) + 1;
  writeLine("For Playing the game today, You receive " + std::to_string(n) + " Experience Point(s).", ctx);
  // The cap keeps the value within 16 bits, to which buildHolding narrows it.
  p.Experience = std::min<int32_t>(p.Experience + n, 64000);
}

void nightSupplies(DoorContext& ctx) {
  ObjectRecord& ship = storeState().ship;
  writeLine("", ctx);
  writeLine("\x1b[36mOverNight, Tarnel's Fuel Service delivered 500 fuel units.", ctx);
  ship.item(ItemKind::FuelUnits) = addBounded(ship.item(ItemKind::FuelUnits), 500);
  // A stock below 100 gets a random amount added rather than being filled up to 100, so 99 can end
  // well above it while 100 gets nothing.
  for (ItemKind i : {ItemKind::StormTroopers, ItemKind::Guards, ItemKind::WarpEngines})
    if (ship.item(i) < 100) ship.item(i) = addBounded(ship.item(i), env().random(150));
}

struct Walk {
  int owned = 0;
  uint8_t lines = 0;
  uint8_t keyPlanets = 0;
};

// One planet of the player: its night, written back merged. When another node captured or destroyed it
// meanwhile, the night is not booked: the yield goes to whoever holds the planet when it is written.
void planetNight(const ObjectRecord& onDisk, Walk& walk, DoorContext& ctx) {
  StoreState& st = storeState();
  // The key wait comes before the 11th planet, when owned is 10, and next before the 22nd.
  if ((walk.owned + 1) % 11 == 0) {
    readKey(ctx);
    writeLine("", ctx);
    if (!visitGoesOn(ctx)) return;
  }
  ++walk.owned;
  // dailyPlanetYield works on a copy of the planet, but its gains go to the player, the ship and
  // the key planet count. These three are kept so they can be put back when the planet is not
  // saved.
  const double credits = st.player.Credits;
  const ItemArray shipItems = st.ship.Items;
  const uint8_t keyPlanets = walk.keyPlanets;
  ObjectRecord planet = onDisk;
  dailyPlanetYield(planet, walk.lines, walk.keyPlanets, ctx);
  if (!saveObjectRecord(ObjectKind::Planet, onDisk, planet)) {
    st.player.Credits = credits;
    st.ship.Items = shipItems;
    walk.keyPlanets = keyPlanets;
  }
}

// Reads the planet file once and visits the player's planets among records 1..count in order.
void walkPlanets(int32_t count, Walk& walk, DoorContext& ctx) {
  if (!env().fileExists(kindFileName(ObjectKind::Planet, "dta"))) return;
  const std::string bytes = readShared(kindFileName(ObjectKind::Planet, "dta"));
  // Counts whole records; a partial one at the end is dropped. The walk stops at the smaller of
  // this and the counter, so it does not decode past the buffer.
  const int32_t inFile = static_cast<int32_t>(bytes.size() / ObjectRecord::kSize);
  const int playerNo = storeState().player.PlayerNo;
  for (int32_t n = 1; n <= count && visitGoesOn(ctx); ++n) {
    if (n > inFile) break;
    const ObjectRecord r = decodeObjectRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + (n - 1) * ObjectRecord::kSize);
    if (r.RecordNo == 0 || decodeOwner(r.Owner) != playerNo) continue;
    planetNight(r, walk, ctx);
  }
}

}  // namespace

int32_t planetCounter() {
  const std::string text = readShared(kindFileName(ObjectKind::Planet, "ndx"));
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return 0;
  int32_t value = 0;
  // from_chars does not skip blanks, hence the search before it, and it stops at the first
  // character that is not a digit. "42" and a line end give 42, while "-3", plain letters or a
  // number too large for 32 bits give 0.
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  return ec == std::errc() && value > 0 ? value : 0;
}

// The order matters: the hall of fame reads the player record before it is reset, and the number
// is held in a local for the steps that still need it after the reset.
void winGame(DoorContext& ctx) {
  StoreState& st = storeState();
  setColour(15, 0, ctx);
  writeLine("YOU WON !!", ctx);
  setColour(12, 0, ctx);
  writeLine("Adding YOU to the Hall of Fame !!", ctx);
  const int playerNo = st.player.PlayerNo;
  const int16_t entry = addToHallOfFame(st.player);
  appendNews(playerNo, entry, static_cast<long>(NewsEvent::HallOfFame), 1, st.player.Galaxy);
  removePlayerFromUniverse(playerNo, st.galaxy);
  resetPlayerRecord(st.player);
  if (playerNo >= 1 && playerNo <= kPlayerSlots) st.players[playerNo] = st.player;
  st.ship = ObjectRecord{};
  st.shipBase = st.ship;
  setColour(10, 0, ctx);
  writeLine("Congratulations.....!!!!!!!!!", ctx);
  purgeAndSavePlayers();
  readKey(ctx);
  ctx.hangUp = true;
}

void dailyArrival(DoorContext& ctx) {
  StoreState& st = storeState();
  experienceForPlaying(ctx);
  nightSupplies(ctx);

  writeLine("", ctx);
  setColour(15, 0, ctx);
  writeLine("Searching For Your Planets.....", ctx);
  const int32_t count = planetCounter();
  setColour(7, 0, ctx);
  writeLine("There Are " + std::to_string(count) + " Planets to Check. Stand-By....", ctx);
  Walk walk;
  walkPlanets(count, walk, ctx);
  if (walk.owned == 0) {
    writeLine("You Don't Own Any Yet.", ctx);
    writeLine("You Collected " + std::to_string(st.player.Experience) + " Credits Doing Odd Jobs.", ctx);
    // Today's points are already in the experience: 200 from before and 30 new ones pay 230
    // credits.
    addCredits(st.player.Experience, st.player);
  }
  // The night's goods and pay reach the files now, not only when the caller leaves.
  if (st.ship.RecordNo != 0) saveCurrentShip();
  saveCurrentPlayerNow();
  if (!visitGoesOn(ctx)) return;

  writeLine("", ctx);
  if (walk.keyPlanets > 1)
    appendNews(st.player.PlayerNo, 0, static_cast<long>(NewsEvent::TwoPrimeObjectives), 0, 1);
  if (walk.keyPlanets > 2 && !shellState().shipReplaced) {
    if (st.ship.Class == static_cast<uint8_t>(ShipClass::Imperial)) {
      // winGame waits for a key itself and ends the visit, so the closing readKey is skipped.
      winGame(ctx);
      return;
    }
    setColour(15, 0, ctx);
    writeLine("All YOU Need to Win is an Imperial Class Starship !!", ctx);
    setColour(12, 0, ctx);
    writeLine("YOU Have Control Of All Three Prime Objectives !!", ctx);
  }
  readKey(ctx);
}

}  // namespace vt
