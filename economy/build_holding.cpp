/*
 * Fills a new holding record in a local copy, from the player's answers and a fixed starting
 * stock, before that record is written. The finished record then goes to its file, becomes the
 * current object in the shared store state and is placed on the map. The sector is redrawn after
 * that, so the drawing works from the state just set.
 */
#include "economy/build_holding.h"

#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/output.h"
#include "door/text_format.h"
#include "economy/holding_commands.h"
#include "platform/env.h"
#include "ship/sector_display.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/store_state.h"

namespace vt {

void buildHolding(ObjectKind kind, DoorContext& ctx) {
  StoreState& st = storeState();
  const std::string kindText(kindName(kind));
  noticeLine(15, "Construction Module Loaded in Launch Bay 1.", ctx);

  ObjectRecord h;
  h.RecordNo = allocateRecordNo(kind);
  h.Owner = static_cast<OwnerCode>(st.player.PlayerNo & 0xFF);

  commandArea(ctx);
  setColour(15, 0, ctx);
  writeText("What Will You Name this \x1b[33m" + kindText + "? ", ctx);
  std::string name = readLine(24, ctx);
  if (name.empty()) name = "Dummy " + kindText;
  h.Name = properName(name.substr(0, 25));

  if (st.player.Alliance > 0) {
    commandArea(ctx);
    setColour(15, 0, ctx);
    writeText("Do You Want this to be an Alliance \x1b[33m" + kindText + "? ", ctx);
    h.Alliance = askYesNo(ctx) ? st.player.Alliance : 0;
  }

  h.item(ItemKind::Credits) = 25;
  h.item(ItemKind::CrewMembers) = 50;
  h.item(ItemKind::LifeSupports) = 50;
  h.item(ItemKind::Guards) = 50;
  h.item(ItemKind::Shields) = 100;
  const uint16_t bound = static_cast<uint16_t>(st.player.Experience);
  // Zero experience takes the fixed 1 and does not call random with an empty range; otherwise
  // experience sets the upper bound.
  h.Strength = static_cast<uint16_t>(bound == 0 ? 1 : env().random(bound) + 1);
  h.Class = 0;

  if (h.RecordNo != 0) writeObjectRecord(kind, h);
  st.objectKind = kind;
  st.object = h;
  // The base starts equal to the record, because collectRevenue compares it with the file to tell
  // whether the holding is still the same.
  st.objectBase = h;
  placeAndSave(kind, h.RecordNo, 0, h.Owner, st.player.Sector, st.Position, st.galaxy);

  drawSectorObjects(ctx);
  forwardScan(ctx);
  drawShipMarker(true, ctx);
  messageLine(1, ctx);
  writeText("\x1b[33mMove Your Ship to Create it.", ctx);
  appendNews(st.player.PlayerNo, 0, static_cast<long>(NewsEvent::Constructed), toInt(kind), st.player.Galaxy & 0xFF);
}

}  // namespace vt
