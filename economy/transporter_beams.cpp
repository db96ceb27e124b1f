// The transporter's beams: up, up all, down, and the effects and defences around them.
#include <algorithm>
#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/recently_traded.h"
#include "door/text_format.h"
#include "economy/transporter_menu.h"
#include "economy/transporter_settings.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "ship/background_events.h"
#include "ship/item_dialogs.h"
#include "ship/combat.h"
#include "ship/ship_view.h"
#include "store/news.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/store_state.h"

namespace vt {

namespace {

constexpr int kTroopers = 2, kGuards = 3, kShockWaves = 9, kTransporters = 18;

// A range of zero gives 0 without asking the generator; beamUpAll relies on this when half of a
// count of 1 comes to 0.
uint32_t draw(uint32_t n) { return n == 0 ? 0 : env().random(n); }
bool present(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

bool holdingKind(ObjectKind k) { return k == ObjectKind::Port || k == ObjectKind::Starbase || k == ObjectKind::Planet; }

void weakReply(DoorContext& ctx) {
  noticeLine(12, "Transporters are too Weak For That...", ctx);
  discardInput(ctx);
}

void overHeatReply(DoorContext& ctx) {
  noticeLine(12, "Transporters are Over-Heating...", ctx);
  messageLine(7, ctx);
  discardInput(ctx);
}

// Reckoned as int and floored at -128, because -127 less 2 would not fit int8_t and could come out
// as a friendly positive value.
void lowerAttitude(int by) {
  ShipView& v = shipView();
  v.attitude = static_cast<int8_t>(std::max(static_cast<int>(v.attitude) - by, -128));
}

void statusRedraw(int item, DoorContext& ctx) {
  if (!inItemSet(ItemSet::StatusItems, item)) return;
  refreshStatusField(item, ctx);
  gotoXY(1, 23, ctx);
}

void theftWarning(const std::string& text, DoorContext& ctx) {
  noticeLine(11, text, ctx);
  messageLine(3, ctx);
  setColour(3, 0, ctx);
  writeText("<Theft Attempt>", ctx);
  // Warnings alone stop lowering the attitude at -100; failed beams can still push it down to
  // -128.
  if (shipView().attitude > -100) lowerAttitude(1);
}

// The set a beam-up may take from: everything when controlled or broken into, else the open goods.
ItemSet allowedSet(bool controls, const TransporterVisit& visit) {
  return controls || visit.securityBroken ? ItemSet::TransporterGoodsB : ItemSet::TransporterGoodsA;
}

// The over-heat and failure tests; true when the beam may go on.
bool beamHolds(int item, int c, bool controls, const TransporterVisit& visit, const char* failText,
               DoorContext& ctx) {
  const StoreState& st = storeState();
  // beamCount already includes the beam being tested, so over-heating starts with the sixth one,
  // at 4 chances in 10 for draws of 0 to 9.
  if (visit.beamCount > 5 && draw(10) > 5) {
    overHeatReply(ctx);
    return false;
  }
  const uint16_t sum = static_cast<uint16_t>(st.object.Items[item] + st.ship.Items[item]);
  // Without control a draw of 0 to 8 plus the class must exceed 6: class 3 fails on 0 to 3, while
  // class 7 and up pass whatever is drawn. The tenth counted beam of a visit and later ones fail
  // in any case.
  if (sum >= 64000 || (!controls && static_cast<int>(draw(9)) + c <= 6) || visit.beamCount >= 10) {
    writeLine(failText, ctx);
    lowerAttitude(2);
    return false;
  }
  return true;
}

void reportBeamed(int item, long amount, const char* tail, DoorContext& ctx) {
  writeText("\x1b[0;1;37m" + std::to_string(amount), ctx);
  setColour(itemColour(item), 0, ctx);
  writeText(" " + std::string(itemName(item)), ctx);
  writeLine(tail, ctx);
}

// The messages of a record are shown once, as lastMessagesRecord remembers it. The shockwave sits
// in the else branch, so it can come at the earliest on the call after that, and only from a
// holding out of the player's control that has shockwaves left.
void alertConsequences(bool controls, DoorContext& ctx) {
  StoreState& st = storeState();
  ShipView& v = shipView();
  if (v.attitude < -1 && st.object.RecordNo != v.lastMessagesRecord) {
    showObjectMessages(true, ctx);
    v.lastMessagesRecord = st.object.RecordNo;
  } else if (v.attitude < -8 && holdingKind(st.objectKind) && !controls && st.object.Items[kShockWaves] > 0) {
    shockwaveDefence(ctx);
  }
}

bool recordOnScreen() {
  const StoreState& st = storeState();
  return shipView().viewed.onScreen && isObjectRecordKind(st.objectKind);
}

}  // namespace

int transporterClass(uint16_t transporters) { return strengthClass(transporters); }

// The bars overwrite each other on one line through the carriage returns. The last one ends in an
// arrow without a line break, so that the caller's success or failure text continues on the same
// line.
void beamAnimation(int item, DoorContext& ctx) {
  playTune("\x1b[MFT128L32O1CL64A\x0e", ctx);
  setColour(itemColour(item), 0, ctx);
  writeText(std::string(16, '\xB0') + "\r", ctx);
  pauseMs(100);
  playTune("\x1b[MFT128L16O2C\x0e", ctx);
  writeText(std::string(16, '\xB1') + "\r", ctx);
  pauseMs(50);
  writeText(std::string(16, '\xB2') + "\r", ctx);
  pauseMs(50);
  playTune("\x1b[MFT128L16O1D\x0e", ctx);
  writeText("\x1b[0;1;37m" + std::string(16, '\xB1') + "\x1b[33m --> ", ctx);
}

void shockwaveDefence(DoorContext& ctx) {
  messageLine(1, ctx);
  setColour(12, 8, ctx);
  writeLine("Sensors Detect an Incoming Shockwave From the " + std::string(kindName(storeState().objectKind)) + ".", ctx);
  takeHit(true, attackerOnScreen(), ctx);
}

// A better class wears less: class 4 loses 10, class 9 loses 5. The test leaves at least 5 after
// the loss, since a count of 19 - c less 14 - c is 5, so the unsigned count cannot wrap.
void transporterWear(int c, DoorContext& ctx) {
  uint16_t& t = storeState().ship.Items[kTransporters];
  if (t > 18 - c) t = static_cast<uint16_t>(t - (14 - c));
  refreshStatusField(kTransporters, ctx);
}

void beamUp(TransporterVisit& visit, DoorContext& ctx) {
  StoreState& st = storeState();
  if (!recordOnScreen()) {
    errorLine("Source Not Found.", ctx);
    return;
  }
  if (st.ship.Items[kTransporters] <= 100) {
    weakReply(ctx);
    return;
  }
  // Asked once, so that the warning, the choice of goods and the amounts of this beam all go by
  // the same answer.
  const bool controls = controlsCurrentObject();
  const int c = transporterClass(st.ship.Items[kTransporters]);
  if (c < 5 && !controls) {
    theftWarning("SIR !!,  I'm Not Sure Our Class " + std::to_string(c) + " Transporter Can Penetrate the Defenses.",
                 ctx);
    st.player.Alignment -= 1;
  }
  // The wear is paid before anything is chosen, so a cancelled choice or an empty target costs
  // transporters as well.
  transporterWear(c, ctx);
  clearCommandArea(ctx);
  ObjectRecord& t = st.object;
  int item = 0;
  const bool openGoods = hasAnyItemOf(t.Items, ItemSet::TransporterGoodsA);
  const bool secured = (controls || visit.securityBroken) && hasAnyItemOf(t.Items, ItemSet::TransporterGoodsB);
  if (openGoods || secured) {
    gotoXY(1, 19, ctx);
    item = chooseItem("Beam Up", t.Items, allowedSet(controls, visit), false, ctx);
  } else {
    noticeLine(11, "Nothing Found to Beam Up.", ctx);
  }
  if (item != 0 && present(ctx)) {
    clearCommandArea(ctx);
    messageLine(4, ctx);
    writeLine("\x1b[32mBeaming Up. ", ctx);
    beamAnimation(item, ctx);
    // Raised before beamHolds, which must see this beam in the count. Beams from an object under
    // the player's control do not heat the transporter.
    if (!controls) ++visit.beamCount;
    if (beamHolds(item, c, controls, visit, "\x1b[0;1;31m Beamed Up FAILED !!!.", ctx)) {
      uint16_t& there = t.Items[item];
      long amount = 0;
      if ((item == kTroopers || item == kGuards) && !controls) {
        // Upper limit of the draw: with the code broken, 300 guards give 1 to 100 per beam;
        // otherwise it is 1 to 10, and the next line holds it to what is there.
        const uint32_t top = visit.securityBroken ? std::max<uint32_t>(there / 3, 1) : 10;
        amount = std::min<long>(draw(top) + 1, there);
        // A Strength up to 25000 always gives the troops up. At 50000 about half the beams leave
        // the holding's count unchanged, though the ship gains the amount.
        if (draw(t.Strength) < 25000) there = static_cast<uint16_t>(there - amount);
      } else if (item == kShockWaves && !controls) {
        // Reaching for foreign shockwaves sets off the defence instead; amount stays 0, so nothing
        // moves and no news is written.
        shockwaveDefence(ctx);
      } else {
        // With 40 there the amount is 1 to 40, so the subtraction stays within the count as long
        // as the chosen item has at least one.
        amount = static_cast<long>(draw(there)) + 1;
        there = static_cast<uint16_t>(there - amount);
      }
      st.ship.Items[item] = addBounded(st.ship.Items[item], static_cast<double>(amount));
      reportBeamed(item, amount, "\x1b[0;1;37m Successfully Beamed Up.", ctx);
      if (t.Owner > 0 && !controls && amount > 0)
        appendNews(st.player.PlayerNo, t.Owner, 7, item, st.player.Galaxy & 0xFF);
      if (!saveCurrentObject()) errorLine("Sensors Report the Target is No Longer There.", ctx);
      statusRedraw(item, ctx);
    }
    pressAnyKey(15, ctx);
    // Also runs after a failed beam, which has just lowered the attitude by 2.
    alertConsequences(controls, ctx);
  }
  clearCommandArea(ctx);
  transporterMenuDisplay(controlsCurrentObject(), ctx);
}

void beamUpAll(TransporterVisit& visit, DoorContext& ctx) {
  StoreState& st = storeState();
  if (!recordOnScreen()) {
    errorLine("Source Not Found.", ctx);
    return;
  }
  // A reference, so the loop condition below reads the live count, with each round's cost already
  // taken off.
  uint16_t& transporters = st.ship.Items[kTransporters];
  if (transporters <= 100) {
    weakReply(ctx);
    return;
  }
  const bool controls = controlsCurrentObject();
  int c = transporterClass(transporters);
  // Class 20 skips the warning and passes the class roll in beamHolds for every draw; the count of
  // transporters itself is not changed.
  if (hasPrivilegedName(st.player.UserName.str())) c = 20;
  if (c < 5 && !controls)
    theftWarning("SIR !!,  I Hope Our Class " + std::to_string(c) + " Transporter Can Handle This.", ctx);
  clearCommandArea(ctx);
  ObjectRecord& t = st.object;
  const ItemSet allowed = allowedSet(controls, visit);
  if (!hasAnyItemOf(t.Items, allowed)) noticeLine(11, "Nothing Found to Beam Up.", ctx);
  clearRecentlyTraded();
  while (hasAnyItemOf(t.Items, allowed) && present(ctx) && !keyWaiting(ctx) && transporters > 100 &&
         visit.beamCount < 15) {
    const int item = chooseItem("Detecting", t.Items, allowed, true, ctx);
    if (item == 0) break;  // only items traded a moment ago are left
    // Each round costs a flat 2 in place of transporterWear; the loop only enters above 100, so
    // this cannot go below zero.
    transporters = static_cast<uint16_t>(transporters - 2);
    // An odd count stepping down by 2 does not hit a multiple of 10, so the field may lag until
    // the refresh after the loop.
    if (transporters % 10 == 0) refreshStatusField(kTransporters, ctx);
    messageLine(4, ctx);
    writeLine("\x1b[32mBeaming Up. ", ctx);
    beamAnimation(item, ctx);
    if (!controls) ++visit.beamCount;
    if (beamHolds(item, c, controls, visit, "\x1b[0;1;31m Beamed Up FAILED !!!.                         ", ctx)) {
      uint16_t& there = t.Items[item];
      long amount = 0;
      if ((item == kTroopers || item == kGuards) && !controls) {
        amount = std::min<long>(draw(4) + 1, there);
        there = static_cast<uint16_t>(there - amount);
      } else if (item == kShockWaves && !controls) {
        shockwaveDefence(ctx);
      } else {
        const long h = there / 2;
        // Takes more than half but not more than all: 10 there gives 5 + (0 to 4) + 1, so 6 to 10,
        // and a single piece gives 0 + 0 + 1.
        amount = h + static_cast<long>(draw(static_cast<uint32_t>(h))) + 1;
        there = static_cast<uint16_t>(there - amount);
      }
      st.ship.Items[item] = addBounded(st.ship.Items[item], static_cast<double>(amount));
      reportBeamed(item, amount, "\x1b[0;1;37m Successfully Beamed Up.               ", ctx);
      statusRedraw(item, ctx);
    }
    alertConsequences(controls, ctx);
  }
  if (!ctx.hangUp) {
    clearCommandArea(ctx);
    transporterMenuDisplay(controlsCurrentObject(), ctx);
    refreshStatusField(kTransporters, ctx);
  }
  // The rounds change the object only in memory and this is their one save. It stands outside the
  // hang-up test so that goods beamed before the line dropped still leave the holding's record.
  if (!saveCurrentObject()) errorLine("Sensors Report the Target is No Longer There.", ctx);
}

void beamDown(DoorContext& ctx) {
  StoreState& st = storeState();
  if (!recordOnScreen()) {
    errorLine("Destination Not Found.", ctx);
    return;
  }
  if (st.ship.Items[kTransporters] <= 100) {
    weakReply(ctx);
    return;
  }
  clearRecentlyTraded();
  transporterWear(transporterClass(st.ship.Items[kTransporters]), ctx);
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  const int item = chooseItem("Beam Down", st.ship.Items, ItemSet::PortGoods, false, ctx);
  // Stays 0 when no item is chosen or the caller is gone, which skips the beam but still redraws
  // the menu.
  long q = 0;
  if (item != 0 && present(ctx)) {
    messageLine(6, ctx);
    writeText("Beam Down How Many ", ctx);
    setColour(itemColour(item), 0, ctx);
    writeText(itemName(item), ctx);
    writeText("\x1b[0;1;37m ? (M=Max) [0-" + std::to_string(st.ship.Items[item]) + "] ", ctx);
    q = roundHalfAway(readAmount(st.ship.Items[item], ctx));
    // Held to the ship's own count, so the unsigned subtraction further down cannot wrap and a
    // negative entry counts as none.
    q = std::clamp<long>(q, 0, st.ship.Items[item]);
    clearCommandArea(ctx);
  }
  if (q > 0) {
    messageLine(4, ctx);
    writeLine("\x1b[32mBeaming Down. ", ctx);
    beamAnimation(item, ctx);
    ObjectRecord& t = st.object;
    if (static_cast<uint16_t>(t.Items[item] + st.ship.Items[item]) < 64000) {
      t.Items[item] = addBounded(t.Items[item], static_cast<double>(q));
      st.ship.Items[item] = static_cast<uint16_t>(st.ship.Items[item] - q);
      reportBeamed(item, q, "\x1b[0;1;37m Successfully Beamed Down.", ctx);
      if (!saveCurrentObject()) errorLine("Sensors Report the Target is No Longer There.", ctx);
      statusRedraw(item, ctx);
    }
    pressAnyKey(15, ctx);
  }
  clearCommandArea(ctx);
  transporterMenuDisplay(controlsCurrentObject(), ctx);
}

}  // namespace vt
