// "U" of the navigation menu: one unit of a special item of the ship's stock is spent.
#include <algorithm>
#include <string>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/recently_traded.h"
#include "door/text_format.h"
#include "economy/build_holding.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "ship/item_dialogs.h"
#include "ship/combat.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "ship/takeover.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/store_state.h"

namespace vt {

namespace {

// Indexes into an Items array. The target's record uses the same numbering, so kTroopers and
// kRevenue also read what the target holds.
constexpr int kTroopers = 2, kAssassins = 4, kNuclear = 8, kUkilmeudie = 10, kCloaking = 11, kCokes = 14,
              kRevenue = 15, kKits = 20, kLastOneHere = 24;

// A range of 0 gives 0 without asking the Env for a number.
uint32_t draw(uint32_t n) { return n == 0 ? 0 : env().random(n); }

bool present(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

// Takes one unit, stopping at 0 so that the unsigned count cannot wrap to 65535, then redraws the
// item's status value.
void spend(int item, DoorContext& ctx) {
  uint16_t& n = storeState().ship.Items[item];
  if (n > 0) n = static_cast<uint16_t>(n - 1);
  refreshStatusField(item, ctx);
}

// The walk past the target's storm troopers: true when the assassin gets through. A caller who hangs
// up leaves him caught where he stands.
bool walkPast(uint16_t troopers, DoorContext& ctx) {
  setColour(12, 0, ctx);
  for (uint32_t i = 1; i <= troopers; ++i) {
    if (!present(ctx)) return false;
    // Two chances per trooper, and later troopers are harder. For the first, draw(101) gives
    // 0..100 against at least 100, so that test fails only on 100 against 100. For the 300th,
    // 0..399 is compared with 100..349 and fails far more often; the second chance then fails on
    // 0..40, 41 values out of 400.
    const bool survives = draw(i + 100) < draw(250) + 100 || draw(i + 100) > 40;
    if (!survives) return false;
    if (i % 5 == 0) writeText(".", ctx);
    if (i % 200 == 0) writeText("\r" + std::string(37, ' ') + "\r", ctx);
    // A tenth of a second per trooper, so 50 troopers make a walk of about five seconds. The
    // presence test at the top of the loop ends it early when the caller is gone.
    pauseMs(100);
  }
  return present(ctx);
}

void sendAssassin(DoorContext& ctx) {
  StoreState& st = storeState();
  const ObjectKind kind = st.objectKind;
  if (!shipView().viewed.onScreen || !isObjectRecordKind(kind)) {
    writeLine("\x1b[33mYou Send Your Assassin....  ", ctx);
    writeLine("\x1b[0;1;31mInto Outer Space....And He Dies Instantly.", ctx);
    pressAnyKey(15, ctx);
    return;
  }
  ObjectRecord& t = st.object;
  // The owner is decoded first, so a holding stored under another form of the player's code still
  // counts as his own.
  if (decodeOwner(t.Owner) == st.player.PlayerNo) {
    noticeLine(11, "You Already Have Control of that " + viewedKindName() + ".", ctx);
    pressAnyKey(15, ctx);
    return;
  }
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  writeLine("\x1b[33mYou Send Your Assassin....  ", ctx);
  // Spent before the outcome is drawn, so a failed mission costs the assassin as well.
  spend(kAssassins, ctx);
  playMusic("FT128L16O2CDO1E", ctx);
  writeLine("\x1b[0;1;31mSearching for the " + viewedKindName() + "s Leader....  ", ctx);
  writeLine("\x1b[36mHe Will Have to Avoid \x1b[0;1;37m" + std::to_string(t.Items[kTroopers]) + "\x1b[0;1;31m" +
                " Storm Troopers.",
            ctx);
  pauseMs(500);
  const bool holding = kind == ObjectKind::Port || kind == ObjectKind::Starbase;
  // Three ways to be caught before the walk starts. At a port or starbase the kRevenue amount sets
  // the odds: 200 gives one in four, and 800 or more is certain. The target's kLastOneHere entry
  // holding this player's number is also certain, and otherwise there is one chance in ten.
  const bool caughtAtOnce = (holding && draw(800) < t.Items[kRevenue]) ||
                            t.Items[kLastOneHere] == st.player.PlayerNo || draw(10) == 0;
  const bool through = !caughtAtOnce && walkPast(t.Items[kTroopers], ctx);
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  if (!through) {
    writeLine("\x1b[0;1;31mYour Assassin Was Caught and FAILED His Mission !!", ctx);
    // The subtraction is done in int and floored, so 3 troopers become 0 and not a huge unsigned
    // count.
    t.Items[kTroopers] = static_cast<uint16_t>(std::max(t.Items[kTroopers] - 5, 0));
    pressAnyKey(15, ctx);
    return;
  }
  // Owner and record number are kept now, because the takeover replaces the owner and both the
  // news and takeCaptain need the former one.
  const OwnerCode oldOwner = st.objectBase.Owner;
  writeLine("\x1b[32mYour Assassin Was Successful !!", ctx);
  writeLine("\x1b[0;1;37mYou Now Have Control of this " + viewedKindName() + ".", ctx);
  shipView().attitude = 0;
  const int32_t shipNo = t.RecordNo;
  const bool taken = takeOverObject(ctx);
  if (taken) {
    // An owner code below kCardassians produces an entry of type 8 ahead of the ordinary type 4
    // entry.
    if (oldOwner < owner::kCardassians) appendNews(st.player.PlayerNo, oldOwner, 8, toInt(kind), st.player.Galaxy);
    // Only the success reaches the news: the "failed" entry that would follow a dead captain is left out.
    appendNews(st.player.PlayerNo, oldOwner, 4, toInt(kind), st.player.Galaxy);
  }
  if (taken && kind == ObjectKind::Ship) {
    // Runs only after the ship was really won, so a captain loses nothing when another node got
    // there first. Without plunder his credits and experience stay untouched.
    const CaptainFate fate = takeCaptain(oldOwner, shipNo, false);
    if (fate.aboard) {
      gotoXY(1, 21, ctx);
      writeLine("\x1b[0;1;31mYour Assassin Killed " + fate.name, ctx);
    }
  }
  pressAnyKey(15, ctx);
}

void nuclearDevastation(DoorContext& ctx) {
  StoreState& st = storeState();
  messageLine(1, ctx);
  writeText("Prepare for Nuclear Devastation.", ctx);
  spend(kNuclear, ctx);
  // The ship itself is in the sector: its crews are halved on disk, so it goes there first and comes
  // back with the toll taken.
  saveCurrentShip();
  const int32_t toll = halveCrewsInSector(st.player.Sector, st.galaxy);
  ObjectRecord ship;
  // The reread record replaces both the working copy and its base, so the two agree after the
  // toll. If the read fails or returns another record number, the copy in memory stays.
  if (readObjectRecord(ObjectKind::Ship, st.ship.RecordNo, ship).ok() && ship.RecordNo == st.ship.RecordNo) {
    st.ship = ship;
    st.shipBase = ship;
  }
  // The object on screen may have lost crew too, so its copy is reloaded from the store.
  if (isObjectRecordKind(st.objectKind) && st.object.RecordNo != 0) loadCurrentObject(st.object.RecordNo, st.objectKind);
  for (int i = 1; i <= 4; ++i) refreshStatusField(i, ctx);
  messageLine(2, ctx);
  writeText("\x1b[0;1;31mSector Death Toll = \x1b[36m" + formatThousands(toll), ctx);
}

void ukilmeudie(DoorContext& ctx) {
  StoreState& st = storeState();
  messageLine(2, ctx);
  writeText("Cloaking Devices in this Sector Are Now Disabled.", ctx);
  spend(kUkilmeudie, ctx);
  disableCloakingInSector(st.player.Sector, st.galaxy);
  writeGalaxy(st.galaxy);
  // The map is changed first, then the radar is redrawn, then the scan runs, because the scan
  // reads the radar's cells and must see objects that have just become visible.
  drawSectorObjects(ctx);
  forwardScan(ctx);
}

void constructionKit(DoorContext& ctx) {
  static const KeySet kKeys = keySet("123456789PSTXpstx");
  clearCommandArea(ctx);
  gotoXY(1, 19, ctx);
  writeLine("Construct Which ?", ctx);
  menuEntry("P", "Planet", 7, ctx);
  writeLine("", ctx);
  menuEntry("S", "Starbase", 7, ctx);
  writeLine("", ctx);
  menuEntry("T", "Port", 7, ctx);
  writeLine("", ctx);
  writeText("\x1b[0;1;37mSelection ? (X=Exit) ", ctx);
  savePromptPosition(ctx);
  uint8_t key = waitKey(kKeys, ctx);
  // Folds lower case to upper: 'p' becomes 'P'. Digits lie below 'a' and pass unchanged.
  if (key >= 'a') key = static_cast<uint8_t>(key - 'a' + 'A');
  // Leaving with X, or a wait that ended without a key, returns before the kit is spent.
  if (key == 0 || key == 'X') return;
  if (key == 'P') buildHolding(ObjectKind::Planet, ctx);
  else if (key == 'S') buildHolding(ObjectKind::Starbase, ctx);
  else if (key == 'T') buildHolding(ObjectKind::Port, ctx);
  spend(kKits, ctx);
}

}  // namespace

// Marks a dialog as busy, lets the player pick from the usable items he has, and passes the choice
// to its handler. Each handler spends its own unit, so a handler can back out without cost.
void useItem(DoorContext& ctx) {
  StoreState& st = storeState();
  shipLinks().busyDialog = true;
  clearRecentlyTraded();
  noticeLine(15, "Use Item From Inventory.", ctx);
  if (!hasAnyItemOf(st.ship.Items, ItemSet::UsableItems)) {
    writeText(" Item Not Found.", ctx);
    return;
  }
  clearCommandArea(ctx);
  messageLine(4, ctx);
  const int item = chooseItem("Use", st.ship.Items, ItemSet::UsableItems, false, ctx);
  // Item 0 means nothing was chosen. The presence test keeps an item from being used up after the
  // caller has gone.
  if (item != 0 && present(ctx)) {
    writeLine("", ctx);
    switch (item) {
      case kAssassins: sendAssassin(ctx); break;
      case kNuclear: nuclearDevastation(ctx); break;
      case kUkilmeudie: ukilmeudie(ctx); break;
      case kCloaking:
        st.player.Cloaked = 1;
        messageLine(2, ctx);
        writeText("Your Ship IS Now CLOAKED...", ctx);
        spend(kCloaking, ctx);
        break;
      case kCokes:
        messageLine(2, ctx);
        writeText("FrEakY BBBBuUuZzZzZzZ...", ctx);
        spend(kCokes, ctx);
        break;
      case kKits: constructionKit(ctx); break;
      default: break;
    }
  }
  messageLine(3, ctx);
  clearCommandArea(ctx);
  drawNavigationMenu(ctx);
}

}  // namespace vt
