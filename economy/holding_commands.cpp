/*
 * Carries out commands on the holding in st.object and keeps the file in step with it. Renaming
 * and the alliance commands change the record in memory, write it through writeHolding and
 * announce it again, so the announcement shows the new values. Collecting goes further: it empties
 * the file's own record under its lock and pays the player after that.
 */
#include "economy/holding_commands.h"

#include <cstdio>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/output.h"
#include "door/text_format.h"
#include "ship/sector_display.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr int kCommandRow = 19;

void reannounce(DoorContext& ctx) {
  const StoreState& st = storeState();
  announceObject(st.object.Alliance, st.object.Owner, st.objectKind, ctx);
}
}  // namespace

void commandArea(DoorContext& ctx) {
  clearCommandArea(ctx);
  gotoXY(1, kCommandRow, ctx);
}

std::string holdingKindName() { return std::string(kindName(storeState().objectKind)); }

// A new owner or a new name under the same record number counts as another holding, so one renamed
// meanwhile is refused as well.
bool sameHolding(const ObjectRecord& record, const ObjectRecord& base) {
  return record.RecordNo == base.RecordNo && record.Owner == base.Owner && record.Name == base.Name;
}

bool writeHolding(DoorContext& ctx) {
  if (saveCurrentObject()) return true;
  errorLine("This " + holdingKindName() + " Has Changed Hands.", ctx);
  return false;
}

void savePlayerSide() {
  StoreState& st = storeState();
  if (st.ship.RecordNo != 0) saveCurrentShip();
  saveCurrentPlayerNow();
}

// Whole hundreds count: strength 120, 100 shields and 50 guards make 270, a rating of 2.
int defenseRating(const ObjectRecord& h) {
  const uint16_t sum = static_cast<uint16_t>(h.Strength + h.item(ItemKind::Shields) + h.item(ItemKind::Guards));
  return sum / 100;
}

void lastVenturerLine(std::string_view lead, DoorContext& ctx) {
  StoreState& st = storeState();
  const int last = st.object.item(ItemKind::LastOneHere) & 0xFF;
  if (last >= 1 && last <= kPlayerSlots) {
    writeText(lead, ctx);
    writeText("The Last Venturer here was ", ctx);
    writeLine("\x1b[0;1;37m" + st.players[last].Alias.str(), ctx);
  }
  // Overwritten after the earlier visitor has been shown. The change is made in memory and needs a
  // later save to reach the file.
  st.object.item(ItemKind::LastOneHere) = static_cast<uint16_t>(st.player.PlayerNo);
}

void renameHolding(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  setColour(15, 0, ctx);
  if (st.object.Strength > 50000 || st.object.Owner < -6) {
    writeLine("Re-Name Not Allowed for this Planet.", ctx);
    pressAnyKey(14, ctx);
    return;
  }
  const std::string kind = holdingKindName();
  writeLine("Re-Name Your " + kind + ".", ctx);
  writeLine("", ctx);
  writeText("What Will You Name This " + kind + " ? [15 chars] >", ctx);
  const std::string answer = readLine(15, ctx);
  // An empty answer or a lost caller keeps the old name, and nothing is written.
  if (answer.empty() || ctx.hangUp) return;
  st.object.Name = properName(answer.substr(0, 25));
  writeHolding(ctx);
  reannounce(ctx);
}

void collectRevenue(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  // Taken under the record's lock from what the file holds, so two members of an alliance collecting
  // at once cannot both be paid the same money.
  double taken = 0;
  bool collected = false;
  // Changes still in memory go to the file first, because st.object is later replaced by the
  // record read from there and would lose them.
  if (writeHolding(ctx)) {
    const ObjectRecord base = st.objectBase;
    ObjectRecord now;
    Status s = updateObjectRecord(st.objectKind, base.RecordNo, [&](ObjectRecord& r) {
      if (!sameHolding(r, base)) return false;
      taken = static_cast<double>(r.item(ItemKind::Credits)) + r.item(ItemKind::Revenue);
      r.item(ItemKind::Credits) = 0;
      r.item(ItemKind::Revenue) = 0;
      now = r;
      collected = true;
      return true;
    });
    // Both tests are needed: the callback may have set collected although the write then failed,
    // and nothing may be paid in that case.
    if (collected && s.ok()) {
      st.object = now;
      st.objectBase = now;
    } else {
      collected = false;
      taken = 0;
      if (!s.ok()) errorLine("The " + holdingKindName() + " Could Not Be Written.", ctx);
      else errorLine("This " + holdingKindName() + " Has Changed Hands.", ctx);
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", taken);
  writeLine(std::string(text) + " Credits Collected into your account.", ctx);
  if (collected) {
    // Paid once the emptied record is in the file. With 25 credits and 300 revenue the player gets
    // 325, and a second collection right after finds 0.
    st.player.Credits += taken;
    savePlayerSide();
  }
  pressAnyKey(14, ctx);
  showCredits(ctx);
}

void addHoldingToAlliance(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  writeLine(holdingKindName() + " Has Been Added to Alliance.", ctx);
  st.object.Alliance = st.player.Alliance;
  // Joining adds one point of strength and removeHoldingFromAlliance takes one off, so a change to
  // either must be matched in the other.
  st.object.Strength = addBounded(st.object.Strength, 1);
  writeHolding(ctx);
  pressAnyKey(14, ctx);
  reannounce(ctx);
}

void removeHoldingFromAlliance(DoorContext& ctx) {
  StoreState& st = storeState();
  commandArea(ctx);
  writeLine("Planet Has Been Removed From Alliance.", ctx);
  st.object.Alliance = 0;
  st.object.Strength = addBounded(st.object.Strength, -1);
  writeHolding(ctx);
  pressAnyKey(14, ctx);
  reannounce(ctx);
  messageLine(2, ctx);
}

}  // namespace vt
