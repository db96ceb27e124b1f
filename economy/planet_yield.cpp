/*
 * Works out one planet's daily result. dailyPlanetYield fixes the revenue from the record as it
 * stands, lets a producing planet roll for complaints, growth, stock and one kind of goods, and
 * pays the revenue last. The planet, the current ship and the player are changed in memory, so the
 * order of these steps decides which values the report shows.
 */
#include "economy/planet_yield.h"

#include <algorithm>
#include <string>

#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {

// Whatever is not 1 or 2 counts as Industrial, so dailyPlanetYield lets only Class 1 to 3 get this
// far.
ItemSet outputSet(int type) {
  return type == 1 ? ItemSet::MilitaryOutput : type == 2 ? ItemSet::CommercialOutput : ItemSet::IndustrialOutput;
}

void produceGoods(ObjectRecord& planet, int32_t rate, DoorContext& ctx) {
  setColour(15, 0, ctx);
  writeText("The Planet Has Produced ", ctx);
  const ItemSet set = outputSet(planet.Class);
  int item = 0;
  // Draws item numbers from 1 to 24 until one belongs to the set; a set without a member in that
  // range would keep the loop running for ever.
  do item = static_cast<int>(env().random(24)) + 1;
  while (!inItemSet(set, item));
  // A rate of 30 gives 1 to 50 units.
  uint32_t amount = env().random(static_cast<uint32_t>(rate) + 20) + 1;
  if (inItemSet(ItemSet::SingleUnitItems, item)) amount = 1;
  writeText("\x1b[33m" + std::to_string(amount), ctx);
  setColour(itemColour(item), 0, ctx);
  writeText(" " + std::string(itemName(item)), ctx);
  if (env().random(10) < 4) {
    writeLine("\x1b[32m Delivered to Your Ship.", ctx);
    uint16_t& onShip = storeState().ship.Items[item];
    onShip = addBounded(onShip, amount);
  } else {
    writeLine("\x1b[33m Waiting On Planet.", ctx);
    planet.Items[item] = addBounded(planet.Items[item], amount);
  }
}

}  // namespace

uint32_t planetRevenue(const ObjectRecord& planet) {
  if (planet.Class == 0) return planet.Strength + 10u;
  // Both factors stop at 5000, so the product is at most 25,000,000 and fits 32 bits before it is
  // cut to 16. Strength 100 at rate 40 pays 4050; Strength 1000 at rate 100 gives 100000, which
  // wraps to 34464 and pays 34514.
  const uint32_t strength = std::min<uint32_t>(planet.Strength, 5000);
  const uint32_t rate = static_cast<uint32_t>(std::clamp<int32_t>(productionRate(planet), 0, 5000));
  return static_cast<uint16_t>(static_cast<uint16_t>(strength * rate) + 50u);
}

void dailyPlanetYield(ObjectRecord& planet, uint8_t& lineCount, uint8_t& keyPlanetCount, DoorContext& ctx) {
  // Taken before Strength can grow below, so a point gained now first counts at the next yield.
  const uint32_t revenue = planetRevenue(planet);
  setColour(15, 0, ctx);
  writeText("#" + std::to_string(planet.RecordNo), ctx);
  writeLine("\x1b[33m   Planet \x1b[35m" + planet.Name.str() + "  ", ctx);
  ++lineCount;
  if (planet.Owner < -7) {
    ++keyPlanetCount;
    setColour(12, 8, ctx);
    writeLine("KEY PLANET.. Primary Objective  #" + std::to_string(keyPlanetCount) + ".", ctx);
    ++lineCount;
  }
  // A production type beyond Industrial (a damaged record) produces nothing and pays as "None".
  if (planet.Class >= 1 && planet.Class <= 3) {
    const int32_t rate = productionRate(planet);
    setColour(10, 0, ctx);
    writeLine(std::string(productionTypeName(planet.Class)) + " Production Rate :  " + std::to_string(rate) + "%", ctx);
    ++lineCount;
    const uint32_t cokes = planet.item(ItemKind::SpaceCokes);
    const uint32_t life = planet.item(ItemKind::LifeSupports);
    // Stock makes complaints rarer: without Space Cokes 30 draws in 50 complain, with 250 of them
    // 30 in 300. Life Support is tried only when this roll brings no complaint, so at most one is
    // written.
    if (env().random(cokes + 50) < 30) {
      writeLine("\x1b[0;1;31mThe Planet Residents Are Complaining About the Lack of \x1b[36mSpace Cokes.", ctx);
      ++lineCount;
    } else if (env().random(life + 240) < 200) {
      writeLine("\x1b[33mThe Planet Residents Are Suffering Without \x1b[35mLife Support.", ctx);
      ++lineCount;
    }
    // Without Space Cokes 29 draws in 100 add a point of Strength; from 71 Space Cokes on the
    // point is certain.
    if (env().random(100) + cokes > 70) planet.Strength = addBounded(planet.Strength, 1);
    planet.item(ItemKind::Revenue) = addBounded(planet.item(ItemKind::Revenue), rate);
    planet.item(ItemKind::Credits) = addBounded(planet.item(ItemKind::Credits), rate);
    lineCount = static_cast<uint8_t>(lineCount + 2);
    produceGoods(planet, rate, ctx);
  }
  setColour(11, 0, ctx);
  writeLine("Revenue Generated  : \x1b[32m" + std::to_string(revenue) + "\x1b[36m Credits", ctx);
  addCredits(static_cast<int32_t>(revenue), storeState().player);
  writeLine("", ctx);
}

}  // namespace vt
