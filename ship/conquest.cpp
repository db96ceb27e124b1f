// "R" of the navigation menu: the storm troopers beam down onto the object on screen and fight its
// guards for it.
#include <cmath>
#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "ship/combat.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "ship/takeover.h"
#include "store/news.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/store_state.h"

namespace vt {

namespace {

// kTroopers is read from the ship's item slots, while the other three index the slots of the
// object under attack.
constexpr int kTroopers = 2, kGuards = 3, kRevenue = 15, kLastOneHere = 24;

// A bound of 0 yields 0 without calling the generator, which matters in battle() when a force
// below 1 truncates to 0.
uint32_t draw(uint32_t n) { return n == 0 ? 0 : env().random(n); }

bool present(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

void fireAndBlast(DoorContext& ctx) {
  gotoXY(1, 21, ctx);
  clearLine(ctx);
  writeText("\x1b[33m\rFire !!! \x1b[0;1;37m", ctx);
  // Each step backs up one column, blanks it and writes two dashes, so the bolt travels one column
  // right per step, 20 steps in about 100 ms.
  for (int i = 0; i < 20; ++i) {
    writeText("\b --\b", ctx);
    pauseMs(5);
  }
  pauseMs(ctx.isLocal ? 100 : 50);
  writeText("\x1b[0;1;31m\b   Blast !!!  ", ctx);
  playMusic("FT128L16O1CL64A", ctx);
  pauseMs(100);
}

// The force after the handicaps of a defended port or starbase and the even chance of a bad landing.
double handicapped(double force, const ObjectRecord& t, ObjectKind kind, int playerNo) {
  // The two handicaps exclude each other, and high revenue is tested first. Of 90 troopers, 30
  // count against revenue above 500; below that, a player whose own number is in the last-visitor
  // slot keeps 1.8. fail() writes that number, so a repeated assault meets the heavier handicap
  // while it stays there.
  if (kind == ObjectKind::Port || kind == ObjectKind::Starbase) {
    if (t.Items[kRevenue] > 500) force /= 3;
    else if (t.Items[kLastOneHere] == playerNo) force /= 50;
  }
  // The halving applies to every kind of object and stacks with the division above: 90 becomes 30,
  // then 15.
  if (draw(10) > 6) force /= 2;
  return force;
}

// Guards fall one by one until the force gives up (under 10) or no guard is left; the caller hanging
// up ends it where it stands.
double battle(double force, ObjectRecord& t, DoorContext& ctx) {
  // The reference works on the current object record itself, so guards killed in a lost battle are
  // already gone when fail() saves it.
  uint16_t& guards = t.Items[kGuards];
  while (force > 0 && guards > 0 && present(ctx)) {
    // A remnant below 10 is wiped out without a round, even if the handicaps alone brought it
    // there.
    if (force < 10) {
      force = 0;
      break;
    }
    // Both sides roll their own strength plus a random part that grows with it. The unsigned 10u
    // keeps the sum out of 16-bit range. A round costs one trooper or one guard, and a zero from
    // the second draw costs a trooper even when the roll was won.
    const uint32_t g = draw(guards + 10u) + guards;
    const double troop = draw(static_cast<uint32_t>(std::trunc(force))) + force;
    if (troop < g || draw(10) == 0) force -= 1;
    else guards = static_cast<uint16_t>(guards - 1);
    // The animation plays while the whole part of the force is a multiple of 12, and in every
    // round with fewer than 4 guards left.
    if (static_cast<long long>(std::trunc(force)) % 12 == 0 || guards < 4) fireAndBlast(ctx);
  }
  return force;
}

// Troopers taken off by the handicaps count as losses too: 90 sent, halved to 45 and fought down
// to 40, are reported as 50 lost.
void succeed(uint16_t sent, double force, DoorContext& ctx) {
  StoreState& st = storeState();
  const ObjectKind kind = st.objectKind;
  // The former owner is noted before takeOverObject() runs, because the news entry and
  // takeCaptain() both need it afterwards.
  const OwnerCode oldOwner = st.objectBase.Owner;
  const long long lost = roundHalfAway(sent - force);
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  writeLine("\x1b[32mYour Storm Troopers Were Successful..  ", ctx);
  writeLine("\x1b[0;1;37mYou Lost " + std::to_string(lost) + " Storm Troopers.", ctx);
  writeLine("\x1b[0;1;37mYou Now Have Control of this " + viewedKindName() + ".", ctx);
  shipView().attitude = 0;
  pressAnyKey(15, ctx);
  // The subtraction is done in a wide signed type and floored at 0, since a negative result would
  // wrap to a huge 16-bit count.
  st.ship.Items[kTroopers] = static_cast<uint16_t>(std::max<long long>(st.ship.Items[kTroopers] - lost, 0));
  refreshStatusField(kTroopers, ctx);
  const int32_t shipNo = st.object.RecordNo;
  // The captain loses his ship only when this node's capture reached the file first.
  if (!takeOverObject(ctx)) return;
  appendNews(st.player.PlayerNo, oldOwner, oldOwner < owner::kCardassians ? 8 : 1, toInt(kind), st.player.Galaxy);
  if (kind != ObjectKind::Ship) return;
  const CaptainFate fate = takeCaptain(oldOwner, shipNo, true);
  if (fate.aboard) {
    noticeLine(10, "You Recovered " + formatThousands(static_cast<double>(fate.share)) + " Credits From " + fate.name, ctx);
    showCredits(ctx);
  } else if (fate.player) {
    noticeLine(14, fate.name + " Was Not Found On Board.", ctx);
  }
  pauseMs(500);
}

// Everyone sent is lost here, whatever small remnant the battle left.
void fail(uint16_t sent, DoorContext& ctx) {
  StoreState& st = storeState();
  ShipView& v = shipView();
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  writeLine("\x1b[0;1;31mYour Storm Troopers FAILED!!..  ", ctx);
  writeLine("\x1b[0;1;37mYou Lost " + std::to_string(sent) + " Storm Troopers.", ctx);
  st.ship.Items[kTroopers] = static_cast<uint16_t>(st.ship.Items[kTroopers] - sent);
  refreshStatusField(kTroopers, ctx);
  st.object.Items[kLastOneHere] = static_cast<uint16_t>(st.player.PlayerNo);
  if (!saveCurrentObject()) errorLine("Sensors Report the Target is No Longer There.", ctx);
  // The floor of -128 keeps the lowered attitude within int8_t.
  v.attitude = static_cast<int8_t>(std::max(v.attitude - 2, -128));
  pressAnyKey(15, ctx);
  // Starting from attitude 0, the first failure gives -2 and stays quiet, while a second gives -4
  // and shows the messages. Remembering the record number prevents a repeat for the same object.
  if (v.attitude < -2 && st.object.RecordNo != v.lastMessagesRecord && present(ctx)) {
    showObjectMessages(true, ctx);
    v.lastMessagesRecord = st.object.RecordNo;
  }
}

}  // namespace

void conquerObject(DoorContext& ctx) {
  StoreState& st = storeState();
  shipLinks().busyDialog = true;
  const ObjectKind kind = st.objectKind;
  if (!shipView().viewed.onScreen || !isObjectRecordKind(kind)) {
    errorLine("ERROR !! There is Nothing There to Conquer.", ctx);
    return;
  }
  ObjectRecord& t = st.object;
  if (decodeOwner(t.Owner) == st.player.PlayerNo) {
    noticeLine(11, "You Already Have Control of that " + viewedKindName() + ".", ctx);
    return;
  }
  const uint16_t have = st.ship.Items[kTroopers];
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  writeLine("You have \x1b[35m" + std::to_string(have) + " Storm Troopers,", ctx);
  writeLine("\x1b[0;1;37m and \x1b[0;1;31m" + ownerName(t.Owner) + " \x1b[32m" + viewedKindName() +
                "\x1b[0;1;37m has \x1b[36m" + std::to_string(t.Items[kGuards] + 2) + " Guards.",
            ctx);
  writeText("\x1b[0;1;37mHow Many\x1b[33m Storm Troopers\x1b[0;1;37m Do You Want to Send ?  ", ctx);
  const double answer = readAmount(have, ctx);
  // The answer is limited to the troopers aboard and its fraction dropped, so 12.7 sends 12 and
  // 0.9 cancels.
  const uint16_t sent = static_cast<uint16_t>(std::clamp(answer, 0.0, static_cast<double>(have)));
  if (sent == 0 || !present(ctx)) return;
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  writeLine("\x1b[36mYou Beam Down Your Storm Troopers and the \x1b[0;1;31mCLASH\x1b[0;1;37m Begins..  ", ctx);
  playMusic("FT64L16O3CCL8EP8EP16L6EP8L16EP16L8EO2L16BO3EL8O3AL8O3E", ctx);
  double force = handicapped(sent, t, kind, st.player.PlayerNo);
  force = battle(force, t, ctx);
  // battle() reduces a force below 10 to nothing while guards stand, so this limit matters chiefly
  // for an unguarded object: 12 sent and halved to 6 succeed, 10 halved to 5 fail.
  if (force > 5) succeed(sent, force, ctx);
  else fail(sent, ctx);
}

}  // namespace vt
