#include "ship/background_events.h"

#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "platform/local_screen.h"
#include "shell/shell_state.h"
#include "ship/combat.h"
#include "ship/console_geometry.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/state_files.h"
#include "store/store_state.h"

namespace vt {

namespace {

constexpr int kShields = 12, kLifeSupports = 6;
// How often a captain aboard looks in the files for news that another node destroyed his ship.
constexpr int kShipCheckSeconds = 5;

// The key wait does not wake for every pass of the event window. The events act only while the
// clock's hundredths are below 5, and a wait that woke every 10 ms through that window made five passes
// a second, at hundredths 0 to 4 (three of them in the shield-drain window below 3). One wake-up a
// second now makes those same five passes, each with its own hundredths, in the same order and with
// the same draws of the random numbers; so every event keeps its odds: an idle player aboard sees
// about 5 x 0.2 = 1 hostile shot or approach a second while the enemy qualifies, and loses a shield
// unit with a chance of 1 - 0.9^3 = 27% a second. A pass whose event took the clock out of the window
// (a hit's animation) ends the second's passes there, as the old wait would have found the window
// over when it woke again.
// In a still sector (shields down, nothing armed ahead, nothing that can close in: passesMayAct) a pass
// draws its numbers and changes nothing, so the wait sleeps through those seconds and wakes only to look
// for the ship's loss every kShipCheckSeconds. The draws are independent, so skipping the idle ones
// changes no later event's odds, and the first second in which anything can happen has its passes.
constexpr int kPassesPerWindow = 5;
// A wake-up the system delivers this much late still makes the second's passes.
constexpr int kWindowSlackHundredths = 5;

int64_t secondOfDay(const WallTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

struct PollMemory {
  int64_t lastShipCheck = -1;  // second of the day the files were last asked about the ship
  int64_t lastWindow = -1;     // second of the day whose passes were made
};
PollMemory g_poll;

uint32_t draw(uint32_t n) { return n == 0 ? 0 : env().random(n); }

uint16_t& item(int i) { return storeState().ship.Items[i]; }

bool playerCloaked() { return storeState().player.Cloaked != 0; }

void cursorBack(DoorContext& ctx) { gotoXY(ctx.savedX, ctx.savedY, ctx); }

void shieldDrain(int hundredths, DoorContext& ctx) {
  ShipView& v = shipView();
  if (!v.shieldsRaised || hundredths >= 3 || draw(10) != 9) return;
  item(kShields) = addBounded(item(kShields), -1);
  refreshStatusField(kShields, ctx);
  if (item(kShields) < 20) {
    v.shieldsRaised = false;
    updateShieldStatus(ctx);
  }
  cursorBack(ctx);
}

// Turns the ship to face `heading` and raises the alert: something is right in front of it.
void faceThreat(char heading, DoorContext& ctx) {
  StoreState& st = storeState();
  if (st.player.Heading != heading) {
    st.player.Heading = heading;
    drawShipMarker(false, ctx);
  }
  shipView().attitude = -6;
  forwardScan(ctx);
  cursorBack(ctx);
}

// The record number of the object on screen when it stands right ahead (position codes 7 to 9).
int32_t targetId() {
  const StoreState& st = storeState();
  const ViewedObject& o = shipView().viewed;
  if (!o.onScreen || o.code < 7 || o.code > 9) return 0;
  if (isObjectRecordKind(st.objectKind)) return st.object.RecordNo;
  if (isDeviceRecordKind(st.objectKind)) return st.device.RecordNo;
  return 0;
}

void snapshotAt(int column, int row, CellSnapshot& s) {
  s.column = static_cast<uint16_t>(column);
  s.row = static_cast<uint16_t>(row);
  snapshotCell(s);
}

void restore(const CellSnapshot& s, DoorContext& ctx) {
  gotoXY(s.column, s.row, ctx);
  setColour(s.foreground, s.background, ctx);
  writeText(std::string(1, static_cast<char>(s.character)), ctx);
}

struct HitPair {
  CellSnapshot left, right;
};

HitPair drawHitPair(int column, int offsetLeft, int offsetRight, int row, uint8_t glyph, DoorContext& ctx) {
  HitPair p;
  snapshotAt(column + offsetLeft, row, p.left);
  snapshotAt(column + offsetRight, row, p.right);
  setColour(15, 0, ctx);
  const std::string g(1, static_cast<char>(glyph));
  gotoXY(column + offsetLeft, row, ctx);
  writeText(g, ctx);
  gotoXY(column + offsetRight, row, ctx);
  writeText(g, ctx);
  return p;
}

void restorePair(const HitPair& p, DoorContext& ctx) {
  restore(p.left, ctx);
  restore(p.right, ctx);
}

void hitAnimation(DoorContext& ctx) {
  const int code = shipView().viewed.code;
  const int column = (code == 1 || code == 7) ? 8 : (code == 3 || code == 9) ? 16 : 12;
  const HitPair a = drawHitPair(column, 0, 11, 9, 220, ctx);
  pauseMs(50);
  const HitPair b = drawHitPair(column, 1, 10, 9, 223, ctx);
  pauseMs(50);
  restorePair(a, ctx);
  pauseMs(50);
  const HitPair c = drawHitPair(column, 2, 9, 10, 219, ctx);
  pauseMs(50);
  restorePair(b, ctx);
  pauseMs(50);
  const HitPair d = drawHitPair(column, 3, 8, 11, 219, ctx);
  restorePair(c, ctx);
  pauseMs(50);
  restorePair(d, ctx);
  ShipView& v = shipView();
  if (v.attitude > -100) {
    v.attitude = static_cast<int8_t>(v.attitude - 1);
    updateAlert(ctx);
  }
}

// The object in cell i moves one step of `step` cells toward the player (radar and map in memory).
void moveHunter(int sector, int i, int step, DoorContext& ctx) {
  GalaxyMap& map = storeState().galaxy;
  const MapCell c = map.at(sector, i);
  blankCell(i, ctx);
  drawIcon(i + step, kindIcon(c.Kind), kindColour(c.Kind), ctx);
  cursorBack(ctx);
  placeInMap(c.Kind, c.RecordNo, c.Cloaked, c.Owner, sector, i + step, map);
  clearCell(sector, i, map);
}

}  // namespace

void resetBackgroundEvents() { g_poll = PollMemory{}; }

bool hostileShipArmed() {
  const StoreState& st = storeState();
  return shipView().viewed.onScreen && st.objectKind == ObjectKind::Ship &&
         st.object.item(ItemKind::Phasors) > 50 && !controlsCurrentObject() && shipView().attitude < 0;
}

Attacker attackerOnScreen() {
  const StoreState& st = storeState();
  if (isDeviceRecordKind(st.objectKind)) return {st.objectKind, st.device.Owner};
  return {st.objectKind, st.object.Owner};
}

namespace {

// Where the object in cell `i` would step towards the player's cell `me`, and the heading that would
// face it; no offset when it is nothing that hunts or no free cell leads closer.
struct HunterStep {
  int offset = 0;
  char heading = 0;
};

HunterStep hunterStep(int sector, int i, int me) {
  const GalaxyMap& g = storeState().galaxy;
  const MapCell c = g.at(sector, i);
  if (!(c.Kind == ObjectKind::Ship || c.Kind == ObjectKind::Mine || c.Kind == ObjectKind::Seeker) || c.Cloaked)
    return {};
  const int column = radarColumn(i), row = radarRow(i), meColumn = radarColumn(me), meRow = radarRow(me);
  auto freeCell = [&](int cell) { return !isCellOccupied(sector, cell, g); };
  if (column > meColumn && freeCell(i - 1)) return {-1, '6'};
  if (column < meColumn && freeCell(i + 1)) return {1, '4'};
  if (row > meRow && freeCell(i - 12)) return {-12, '2'};
  if (row < meRow && freeCell(i + 12)) return {12, '8'};
  return {};
}

// Mines stay put, and only another player's or an alien race's objects close in.
bool mayMoveCloser(const MapCell& c, int to) {
  return validCell(to) && c.Kind != ObjectKind::Mine && c.Owner != storeState().player.PlayerNo && c.Owner != 0;
}

// Whether a pass, whatever it draws, can change anything now: shields that can drain, an armed hostile
// that can fire, or an object that can close in or go off. Nothing else moves a still sector between
// two keys: the map in memory changes only through the player's own actions and these passes.
bool passesMayAct() {
  const StoreState& st = storeState();
  if (shipView().shieldsRaised) return true;
  if (playerCloaked()) return false;
  if (hostileShipArmed()) return st.object.item(ItemKind::Phasors) > 200;
  const int sector = st.player.Sector, me = st.Position;
  if (!validSector(sector) || !validCell(me)) return false;
  for (int i = 1; i <= kCellsPerSector; ++i) {
    const HunterStep step = hunterStep(sector, i, me);
    if (step.offset && (i + step.offset == me || mayMoveCloser(st.galaxy.at(sector, i), i + step.offset)))
      return true;
  }
  return false;
}

void backgroundPass(int h, DoorContext& ctx) {
  shieldDrain(h, ctx);
  if (hostileShipArmed()) {
    if (h < 5 && draw(10) > 7 && !playerCloaked() && storeState().object.item(ItemKind::Phasors) > 200) {
      takeHit(true, ctx);
      cursorBack(ctx);
    }
  } else if (h < 5 && draw(10) > 7 && !playerCloaked()) {
    huntersApproach(h, ctx);
  }
}

}  // namespace

void backgroundPoll(DoorContext& ctx) {
  if (!shellState().inShipLoop || ctx.hangUp) return;
  if (ownShipLost(ctx)) return;
  backgroundPass(clockHundredths(), ctx);
}

void backgroundWindow(DoorContext& ctx) {
  if (!shellState().inShipLoop || ctx.hangUp) return;
  const WallTime t = env().now();
  const int64_t second = secondOfDay(t);
  if (t.hundredths >= kPassesPerWindow + kWindowSlackHundredths || second == g_poll.lastWindow) return;
  g_poll.lastWindow = second;
  if (ownShipLost(ctx)) return;
  for (int h = 0; h < kPassesPerWindow && !ctx.hangUp; ++h) {
    backgroundPass(h, ctx);
    const WallTime now = env().now();
    if (secondOfDay(now) != second || now.hundredths >= kPassesPerWindow + kWindowSlackHundredths) break;
  }
}

int msUntilBackgroundPass(const WallTime& t) {
  if (!shellState().inShipLoop) return -1;
  const int toNextSecond = (100 - t.hundredths) * 10;
  if (passesMayAct() || g_poll.lastShipCheck < 0) return toNextSecond;
  // A still sector: the only thing left to look for is the ship's loss on another node.
  const int64_t seconds = g_poll.lastShipCheck + kShipCheckSeconds - secondOfDay(t);
  if (seconds <= 1 || seconds > kShipCheckSeconds) return toNextSecond;  // due, or the day turned
  return static_cast<int>(seconds - 1) * 1000 + toNextSecond;
}

void huntersApproach(DoorContext& ctx) { huntersApproach(clockHundredths(), ctx); }

void huntersApproach(int hundredths, DoorContext& ctx) {
  StoreState& st = storeState();
  const int sector = st.player.Sector;
  const int me = st.Position;
  if (!validSector(sector) || !validCell(me)) return;
  const int32_t target = targetId();
  for (int i = 1; i <= kCellsPerSector; ++i) {
    if (hundredths >= 25 || draw(10) <= 7) continue;
    const MapCell c = st.galaxy.at(sector, i);
    const HunterStep step = hunterStep(sector, i, me);
    if (!step.offset) continue;
    const int s = step.offset;
    const char f = step.heading;

    if (i + s == me) {
      if (c.RecordNo == target || shipLinks().busyDialog) {
        const bool explosive = c.Kind == ObjectKind::Mine || c.Kind == ObjectKind::Seeker;
        if (explosive && draw(9) > 5 && !controlsCurrentObject() && c.Kind == st.objectKind) {
          const Attacker by = attackerOnScreen();
          destroyTarget(false, ctx);
          takeHit(false, by, ctx);
          return;
        }
        continue;
      }
      faceThreat(f, ctx);
      return;
    }
    if (!mayMoveCloser(c, i + s)) continue;
    moveHunter(sector, i, s, ctx);
    if (i + 2 * s == me && !shipLinks().busyDialog) {
      faceThreat(f, ctx);
    } else if (i + 3 * s == me && st.player.Heading == f) {
      shipView().attitude = -6;
      forwardScan(ctx);
      cursorBack(ctx);
    }
    return;
  }
}

int shipDamage() {
  const bool raised = shipView().shieldsRaised;
  const uint32_t r = draw(99);
  int result = 0;
  if (r <= 55 && !raised) {
    int d = 16 + static_cast<int>(draw(3));
    if (item(d) < 10) d = kLifeSupports;
    item(d) = static_cast<uint16_t>(item(d) - draw(item(d)));
    result = d;
  } else if (item(kShields) > 3) {
    const uint16_t s = item(kShields);
    item(kShields) = static_cast<uint16_t>(s - (raised ? draw(s / 5) + 1 : draw(s / 2)));
    result = kShields;
  } else if (item(kLifeSupports) > 1) {
    const uint16_t l = item(kLifeSupports);
    item(kLifeSupports) = static_cast<uint16_t>(l - (draw(l) + 1));
    result = kLifeSupports;
  }
  if (item(kLifeSupports) < 4 && item(kShields) < 4) result = 0;
  return result;
}

void takeHit(bool animate, DoorContext& ctx) { takeHit(animate, attackerOnScreen(), ctx); }

void takeHit(bool animate, const Attacker& by, DoorContext& ctx) {
  if (animate) hitAnimation(ctx);
  playMusic("FT128L16O1CL64A", ctx);
  messageLine(2, ctx);
  setColour(12, 8, ctx);
  writeText("WE'VE BEEN HIT !!! ", ctx);
  const int k = shipDamage();
  if (k == 0) {
    shipDestroyed(by, ctx);
    return;
  }
  setColour(itemColour(k), 0, ctx);
  writeText(" Damage to " + std::string(itemName(k)) + " reported.", ctx);
  refreshStatusField(k, ctx);
  cursorBack(ctx);
}

void shipDestroyed(const Attacker& by, DoorContext& ctx) {
  StoreState& st = storeState();
  clearScreen(ctx);
  messageLine(1, ctx);
  setColour(12, 0, ctx);
  writeText("                          You Be Blowed Up ! ", ctx);
  recordDeath(st.player.UserName.str());
  st.player.Alignment = 0;
  st.player.Experience = 0;
  st.player.Cloaked = 0;
  appendNews(st.player.PlayerNo, by.owner, 6, toInt(by.kind), st.player.Galaxy);
  writeLine("", ctx);
  writeText(std::string(27, ' '), ctx);
  playMusic("FT32L4O2CP16L32CP4L64CP16L8CO3D", ctx);
  shipView().attitude = 0;
  // The loss is in the files before the caller is asked for anything: a hang-up at the pause, or a
  // killed process, cannot bring the ship back.
  if (st.player.ShipNo > 0) freeRecordNo(ObjectKind::Ship, st.player.ShipNo);
  st.player.ShipNo = 0;
  st.player.LossCode = 2000;
  st.ship.RecordNo = 0;
  savePlayersNow();
  pressEnter(14, ctx);
  ctx.hangUp = true;
}

bool ownShipLost(DoorContext& ctx) {
  StoreState& st = storeState();
  if (st.player.ShipNo <= 0 || st.ship.RecordNo == 0) return false;
  // The files are asked every few seconds only: an idle node aboard must stay nearly free.
  const int64_t second = secondOfDay(env().now());
  if (g_poll.lastShipCheck >= 0 && second >= g_poll.lastShipCheck && second - g_poll.lastShipCheck < kShipCheckSeconds)
    return false;
  g_poll.lastShipCheck = second;
  if (!isRecordNoFreed(ObjectKind::Ship, st.player.ShipNo)) return false;
  // Another node destroyed the ship: its player file entry already says so; nothing of the ship is
  // written back, and the visit ends.
  st.player.ShipNo = 0;
  st.ship.RecordNo = 0;
  clearScreen(ctx);
  messageLine(1, ctx);
  setColour(12, 0, ctx);
  writeText("Your Ship Has Been Destroyed !", ctx);
  writeLine("", ctx);
  savePlayersNow();
  pressEnter(14, ctx);
  ctx.hangUp = true;
  return true;
}

}  // namespace vt
