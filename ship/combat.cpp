/*
 * Carries a shot from the trigger to the files. Both fire methods spend ammunition, play the
 * animation and check that the target still exists, then hand a power to damageTarget, which picks
 * the rules for the kind on screen. Damage is done in memory, and writeBackTarget saves object
 * records afterwards. A target brought below Strength 2 goes to destroyTarget, which frees its
 * number and empties its map cell before the explosion and any salvage. The lock flag in the ship
 * view links these steps: it strengthens hits on a vessel's hull and drops with a destroyed
 * target.
 */
#include "ship/combat.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/news.h"
#include "store/object_removal.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/screen_port.h"
#include "store/store_state.h"

namespace vt {

namespace {

// Indices into an Items array, not quantities.
constexpr int kShields = 12, kRevenue = 15, kLifeSupports = 6, kPhotons = 7, kPhasors = 17;

// Zero is answered here, so the random source is not asked to draw from an empty range.
uint32_t draw(uint32_t n) { return n == 0 ? 0 : env().random(n); }

// "Reduce X by D": X - D when X > D, else 0.
uint16_t reduce(uint16_t x, uint16_t d) { return x > d ? static_cast<uint16_t>(x - d) : 0; }

// The floor is tested before the change: -99 lowered by 10 ends at -109, still inside an int8_t,
// and later hits leave it there.
void changeAttitude(int by, DoorContext& ctx) {
  ShipView& v = shipView();
  if (v.attitude > -100) {
    v.attitude = static_cast<int8_t>(v.attitude + by);
    updateAlert(ctx);
  }
}

// True when the object on screen is still where and what this node saw: another node may have
// destroyed, captured or moved it meanwhile. A vanished target is taken off the radar, with a message.
bool targetStillThere(DoorContext& ctx) {
  StoreState& st = storeState();
  const ShipView& v = shipView();
  // A shot into empty space has no target to lose; damageTarget then finds nothing to hit.
  if (!v.viewed.onScreen || st.objectKind == ObjectKind::None) return true;
  const ObjectKind kind = st.objectKind;
  const bool record = isObjectRecordKind(kind);
  const int32_t no = record ? st.objectBase.RecordNo : st.deviceBase.RecordNo;
  bool there = !isRecordNoFreed(kind, no);
  if (there && record) {
    ObjectRecord disk;
    readObjectRecord(kind, no, disk);
    // The number alone is not proof: a captured object keeps it under a new owner. The comparison
    // uses objectBase, because shots change the working copy in st.object.
    there = disk.RecordNo == st.objectBase.RecordNo && disk.Owner == st.objectBase.Owner &&
            disk.Name == st.objectBase.Name;
  } else if (there) {
    DeviceRecord disk;
    readDeviceRecord(kind, no, disk);
    there = disk.RecordNo == st.deviceBase.RecordNo && disk.Owner == st.deviceBase.Owner;
  }
  const int sector = st.player.Sector;
  const int cell = validSector(sector) ? findCell(sector, kind, no, st.galaxy) : 0;
  if (there && cell != 0) {
    GalaxyMap disk;
    readGalaxy(st.galaxy.GalaxyNo, disk);
    const MapCell& c = disk.at(sector, cell);
    // A galaxy that reads back with number 0 says nothing about the cell, so the target then
    // counts as present.
    there = disk.GalaxyNo == 0 || (c.Kind == kind && c.RecordNo == no);
  }
  if (there) return true;
  // Take in what the file holds now (this node's own moves go with it) and look ahead again.
  if (cell != 0) clearCell(sector, cell, st.galaxy);
  writeGalaxy(st.galaxy);
  clearRadarGrid(ctx);
  drawSectorObjects(ctx);
  drawShipMarker(true, ctx);
  forwardScan(ctx);
  errorLine("Sensors Report the Target is No Longer There.", ctx);
  discardInput(ctx);
  return false;
}

// The full record goes back to its file, merged with what other nodes did to it meanwhile.
void writeBackTarget(DoorContext& ctx) {
  StoreState& st = storeState();
  // Device kinds stop here: the Strength that damageDevice takes from them stays in st.device.
  if (!isObjectRecordKind(st.objectKind)) return;
  if (!saveCurrentObject()) errorLine("Sensors Report the Target is No Longer There.", ctx);
}

// The lock flag falls even when destroyTarget refuses. Only the flag changes here; the fire
// methods compare it before and after the shot to know whether to wipe the frame from the screen.
bool shotDestroys(DoorContext& ctx) {
  const bool destroyed = destroyTarget(true, ctx);
  shipView().targetLocked = false;
  advanceStars(ctx);
  drawSectorObjects(ctx);
  return destroyed;
}

// The rules for planets. A shot must exceed 7000 to hurt, and Strength above 29000 resists every
// shot. Shields absorb one whole shot and are gone; after that each shot takes a third of Strength
// plus 1, so 900 falls by 301 to 599. The plus 1 lets small values reach 0 instead of stalling.
bool damageHolding(uint16_t p, DoorContext& ctx) {
  ObjectRecord& t = storeState().object;
  changeAttitude(-10, ctx);
  if (p < 7000 || t.Strength > 29000) {
    noticeLine(10, "Sensors Report little or No Damage.", ctx);
    return false;
  }
  if (p == 7000) return false;
  if (t.Items[kShields] > 0) {
    noticeLine(10, "Sensors Report that you Knocked out their Shields.", ctx);
    t.Items[kShields] = 0;
  } else {
    t.Strength = reduce(t.Strength, static_cast<uint16_t>(t.Strength / 3 + 1));
  }
  // Life supports act as one last reserve: at Strength 0 they are all spent for at most 5000 new
  // Strength, so 8000 of them give 5000 and the rest is lost.
  if (t.Items[kLifeSupports] > 0 && t.Strength == 0) {
    t.Strength = std::min<uint16_t>(t.Items[kLifeSupports], 5000);
    t.Items[kLifeSupports] = 0;
  }
  return t.Strength < 2 && shotDestroys(ctx);
}

// The rules for ships, ports and starbases. While shields are above 2 they take the whole shot;
// otherwise one drawn item and the hull's Strength both suffer. The figure d, reported to the
// player, is built up in steps, so the order of the lines below matters.
bool damageVessel(uint16_t p, DoorContext& ctx) {
  StoreState& st = storeState();
  ObjectRecord& t = st.object;
  const bool locked = shipView().targetLocked;
  uint16_t d = 0;
  int k = kShields;
  bool hull = false;
  if (t.Items[kShields] > 2) {
    // Power 3500 is level 4, so against 700 shields d is 120 + 100 = 220 and 480 shields remain.
    d = static_cast<uint16_t>(powerLevel(p) * 30 + t.Items[kShields] / 7);
    if (p > 6000) t.Items[kShields] = 0;
    else t.Items[kShields] = reduce(t.Items[kShields], d);
  } else {
    hull = true;
    // Halving p here affects every later test in this branch: phasors of 12000 drop to 6000 and no
    // longer wipe out the hull at once, while a photon's 50000 drops to 25000 and still does.
    if (t.Items[kRevenue] > 500) p = static_cast<uint16_t>(p / 2);
    // A ship is hit in the items from 16 up, phasors among them; ports and starbases in the items
    // from 1 up.
    k = st.objectKind == ObjectKind::Ship ? 16 + static_cast<int>(draw(3)) : 1 + static_cast<int>(draw(6));
    // The item loses its share before the lock bonus and the halving, which count for the hull
    // only. With 400 of the item, power 4000 (level 5) and a locked target of Strength 1000, the
    // item loses 80; d then grows to 80 + 100 + 25 = 205, is halved to 103, and Strength ends at
    // 897.
    d = static_cast<uint16_t>(t.Items[k] / 8 + 30);
    t.Items[k] = reduce(t.Items[k], d);
    if (locked) d = static_cast<uint16_t>(d + t.Strength / 10 + powerLevel(p) * 5);
    if (p > 10000) t.Strength = 0;
    if (p < 10000) d = static_cast<uint16_t>(d / 2 + 1);
    // Strength of 60000 or more is not worn down by d; only a power above 10000, still so after
    // any halving, brings it to 0.
    if (t.Strength < 60000) t.Strength = reduce(t.Strength, d);
    if (t.Items[kLifeSupports] > 0 && t.Strength == 0) {
      t.Strength = std::min<uint16_t>(t.Items[kLifeSupports], 5000);
      t.Items[kLifeSupports] = 0;
      // The report then names the life supports instead of the item drawn above.
      k = kLifeSupports;
    }
  }
  messageLine(2, ctx);
  writeText("\x1b[0;1;31mSensors Report that You Damaged ", ctx);
  setColour(15, 0, ctx);
  writeText(std::to_string(d) + " ", ctx);
  setColour(itemColour(k), 0, ctx);
  writeText(std::string(itemName(k)) + std::string(13, ' '), ctx);
  changeAttitude(-1, ctx);
  // Only a hull hit can destroy: a shot stopped by shields leaves even a vessel of Strength 1 in
  // place.
  return hull && t.Strength < 2 && shotDestroys(ctx);
}

bool damageDevice(uint16_t p, DoorContext& ctx) {
  DeviceRecord& t = storeState().device;
  // The added 10 is the least damage, so a mine, probe or seeker at Strength 11 or less falls to
  // any shot.
  const uint32_t d = draw(static_cast<uint32_t>(powerLevel(p)) * 100) + 10;
  t.Strength = t.Strength > d ? static_cast<uint8_t>(t.Strength - d) : 0;
  return t.Strength < 2 && shotDestroys(ctx);
}

void pairAt(int row, int left, int right, std::string_view leftGlyph, std::string_view rightGlyph, DoorContext& ctx) {
  gotoXY(left, row, ctx);
  writeText(leftGlyph, ctx);
  gotoXY(right, row, ctx);
  writeText(rightGlyph, ctx);
}

// The alignment an object's destruction brings: the owning player's alignment remainder 10 (of its low
// 16 bits), or -code - 4 for the computer races and unowned objects.
int alignmentChange(OwnerCode owner) {
  if (owner >= 1 && owner <= 100) {
    // The cast keeps the sign of the low 16 bits: an alignment of 40000 becomes -25536 and yields
    // -6.
    const int16_t low = static_cast<int16_t>(storeState().players[owner].Alignment & 0xFFFF);
    return low % 10;
  }
  // Owner 0 gives -4, owner -3 gives -1 and owner -6 gives 2.
  return -static_cast<int>(owner) - 4;
}

void blowUp(ObjectKind kind, OwnerCode owner, int32_t recordNo, bool byPlayer, DoorContext& ctx) {
  StoreState& st = storeState();
  gotoXY(9, 4, ctx);
  playMusic("FT128L32O1CP2DP2A", ctx);
  showTextFile("Blowup.Ans", ctx);
  shipView().viewed.pictureIntact = false;  // the explosion covers the viewscreen
  clearRadarGrid(ctx);
  drawSectorObjects(ctx);
  drawShipMarker(true, ctx);
  forwardScan(ctx);
  // Low kind numbers are worth more: kind 2 brings 6 points. From 8 up there is no gain, and the
  // method ends before alignment and messages.
  const int gain = 8 - toInt(kind);
  if (gain <= 0) return;
  st.player.Experience = std::clamp(st.player.Experience + gain, 0, 64000);
  const int a = alignmentChange(owner);
  if (!byPlayer) return;
  messageLine(1, ctx);
  writeLine("\x1b[0;1;31mExperience Increased by " + std::to_string(gain) + "\x1b[36m  Alignment Increased by " +
                std::to_string(a),
            ctx);
  if (std::llabs(st.player.Alignment) < 1000000) st.player.Alignment += a;
  showCredits(ctx);
  DoorScreenPort screen(ctx);
  showObjectMessagesOn(toInt(kind), recordNo, true, screen);
}

// The wreckage of a player's ship: the victim loses the ship and half his credits, the attacker takes
// half of what is left. Both changes reach the player file at once, so the victim's node learns of it.
void salvage(OwnerCode victimNo, int32_t recordNo, DoorContext& ctx) {
  StoreState& st = storeState();
  savePlayersNow();
  PlayerRecord& victim = st.players[victimNo];
  const std::string name = trimRight(victim.Alias.str());
  messageLine(2, ctx);
  // An owner whose ShipNo names another ship keeps his ship and credits, and nothing is taken when
  // the player has shot down a ship of his own.
  if (victim.ShipNo != recordNo || victimNo == st.player.PlayerNo) {
    writeText("\x1b[0;1;31m" + name + " Was Not Found On Board.", ctx);
    return;
  }
  victim.ShipNo = 0;
  victim.Cloaked = 0;
  // The loss code carries the attacker's player number.
  victim.LossCode = static_cast<uint16_t>(st.player.PlayerNo);
  // The halving comes first, so the share is a quarter of the old sum: of 10000 credits the victim
  // keeps 5000, the attacker gets 2500 and the rest is gone.
  victim.Credits = victim.Credits / 2;
  const long long share = roundHalfAway(victim.Credits / 2);
  addCredits(static_cast<int32_t>(share), st.player);
  savePlayersNow();
  writeText("\x1b[0;1;31mYou Recovered \x1b[32m" + formatThousands(static_cast<double>(share)) + "\x1b[0;1;37m" +
                " Credits From the Wreckage." + "\x1b[0;1;31m" + " And Killed " + name + ".",
            ctx);
  showCredits(ctx);
}

}  // namespace

// 999 gives 1 and 3500 gives 4; the cap of 9 is reached at 8000, so beyond that more power counts
// only through the fixed thresholds of the damage rules.
int powerLevel(uint16_t quantity) { return std::min(quantity / 1000 + 1, 9); }

// The closing 0x0E ends the tune; without it a terminal that plays ANSI music would take the text
// that follows for notes.
void playMusic(std::string_view music, DoorContext& ctx) { playTune("\x1b[M" + std::string(music) + "\x0e", ctx); }

namespace {
// A shot crosses the viewscreen in three steps toward the target, each drawn as a pair of glyphs on
// both sides; phasors and photons differ only in glyphs, colour, tunes and timing.
struct ShotFrames {
  int colour;
  const char* nearLeft;
  const char* nearRight;
  const char* midLeft;
  const char* midRight;
  const char* farLeft;
  const char* farRight;
  const char* launchTune;
  const char* hitTune;
  int launchMs, travelMs, hitMs;
};

// The pairs move inward from columns 4 and 32 to 8 and 28, then 13 and 24. Each new pair is drawn
// before the previous one is blanked, so the shot never leaves the screen during its flight.
void shotAnimation(const ShotFrames& f, DoorContext& ctx) {
  setColour(f.colour, 0, ctx);
  pairAt(11, 4, 32, f.nearLeft, f.nearRight, ctx);
  playMusic(f.launchTune, ctx);
  pauseMs(f.launchMs);
  pairAt(10, 8, 28, f.midLeft, f.midRight, ctx);
  pairAt(11, 4, 32, " ", " ", ctx);
  pairAt(9, 13, 24, f.farLeft, f.farRight, ctx);
  pauseMs(f.travelMs);
  pairAt(10, 8, 28, " ", " ", ctx);
  playMusic(f.hitTune, ctx);
  pauseMs(f.hitMs);
  pairAt(9, 13, 24, " ", " ", ctx);
}
}  // namespace

void phasorAnimation(DoorContext& ctx) {
  shotAnimation({12, "/", "\\", "/", "\\", "/", "\\", "FT128L64O5E", "FT128L64O5F", 20, 20, 20}, ctx);
}

void photonAnimation(DoorContext& ctx) {
  shotAnimation({15, "O", "O", "o", "o", "\xEC", "\xEC", "FT128L64O3CDE", "FT128L64O4CF", 30, 50, 50}, ctx);
}

// The frame's eight corner and side characters, from column 3 row 6 (the right side 29 columns on).
void drawLockFrame(DoorContext& ctx) {
  setColour(12, 8, ctx);
  pairAt(6, 3, 33, "\xDA", "\xBF", ctx);
  pairAt(7, 3, 33, "\xB3", "\xB3", ctx);
  pairAt(8, 3, 33, "\xB3", "\xB3", ctx);
  pairAt(9, 3, 33, "\xC0", "\xD9", ctx);
  gotoXY(12, 11, ctx);
  setColour(12, 0, ctx);
  writeText("Target Locked", ctx);
  shipView().targetLocked = true;
}

void clearLockFrame(DoorContext& ctx) {
  setColour(15, 0, ctx);
  for (int row = 6; row <= 9; ++row) pairAt(row, 3, 33, " ", " ", ctx);
  // Fourteen blanks from column 11 reach column 24, where the 13 characters that drawLockFrame
  // writes from column 12 end.
  gotoXY(11, 11, ctx);
  writeText(std::string(14, ' '), ctx);
  shipView().targetLocked = false;
}

// Changes only the copy in memory; the caller must first check that the target still exists and
// afterwards write it back, as both fire methods do.
bool damageTarget(uint16_t power, DoorContext& ctx) {
  const StoreState& st = storeState();
  if (!shipView().viewed.onScreen) return false;
  switch (st.objectKind) {
    case ObjectKind::Planet: return damageHolding(power, ctx);
    case ObjectKind::Ship:
    case ObjectKind::Port:
    case ObjectKind::Starbase: return damageVessel(power, ctx);
    case ObjectKind::Mine:
    case ObjectKind::Probe:
    case ObjectKind::Seeker: return damageDevice(power, ctx);
    default: return false;
  }
}

bool destroyTarget(bool byPlayer, DoorContext& ctx) {
  StoreState& st = storeState();
  // Kind, number and owner are copied up front, because the release and a new forward scan run
  // before the object messages and the salvage need them.
  const ObjectKind kind = st.objectKind;
  if (!shipView().viewed.onScreen || kind == ObjectKind::None) return false;
  const bool record = isObjectRecordKind(kind);
  const int32_t no = record ? st.objectBase.RecordNo : st.deviceBase.RecordNo;
  const OwnerCode owner = record ? st.object.Owner : st.device.Owner;
  const int sector = st.player.Sector;
  const int cell = validSector(sector) ? findCell(sector, kind, no, st.galaxy) : 0;
  // Nothing is freed or reported unless the object stands in the map of this sector, and records
  // with owner codes below -6 cannot be destroyed.
  if (cell == 0 || (record && owner < -6)) {
    discardInput(ctx);
    return false;
  }
  // Of several nodes that destroy the object at the same moment, one frees its number; the others
  // only take the wreck off their radar.
  const bool released = record ? releaseObjectRecord(kind, st.objectBase) : releaseDeviceRecord(kind, st.deviceBase);
  if (released) {
    // Event 9 is kept for a device lost without the player's doing; every other loss is event 2.
    const int event = record || byPlayer ? 2 : 9;
    appendNews(st.player.PlayerNo, owner, event, toInt(kind), st.player.Galaxy);
  }
  // The cell is emptied whether or not this node freed the number, so a wreck claimed by another
  // node does not stay on this map.
  clearAndSave(sector, cell, st.galaxy);
  if (!released) {
    clearRadarGrid(ctx);
    drawSectorObjects(ctx);
    drawShipMarker(true, ctx);
    forwardScan(ctx);
    errorLine("Sensors Report the Target is No Longer There.", ctx);
    discardInput(ctx);
    return false;
  }
  blowUp(kind, owner, no, byPlayer, ctx);
  if (kind == ObjectKind::Ship && owner >= 1 && owner <= 100) salvage(owner, no, ctx);
  discardInput(ctx);
  return true;
}

void firePhasors(DoorContext& ctx) {
  StoreState& st = storeState();
  ShipView& v = shipView();
  uint16_t& phasors = st.ship.Items[kPhasors];
  if (phasors <= 100) {
    noticeLine(12, "Phasors are too Weak...", ctx);
    discardInput(ctx);
    return;
  }
  // Set rather than lowered, and before the damage, which lowers it further: a hit vessel goes to
  // -11, a planet to -20.
  v.attitude = -10;
  phasorAnimation(ctx);
  // Stronger phasors lose less per shot: 3500 is level 4 and loses 10. The 3490 left is the power
  // of the shot, and the loss stands even if the target has vanished.
  phasors = reduce(phasors, static_cast<uint16_t>(14 - powerLevel(phasors)));
  refreshStatusField(kPhasors, ctx);
  if (!targetStillThere(ctx)) return;
  const bool wasLocked = v.targetLocked;
  damageTarget(phasors, ctx);
  if (wasLocked && !v.targetLocked) clearLockFrame(ctx);
  writeBackTarget(ctx);
}

void firePhoton(DoorContext& ctx) {
  StoreState& st = storeState();
  ShipView& v = shipView();
  uint16_t& photons = st.ship.Items[kPhotons];
  if (photons == 0) return;
  // The photon is spent before the target is checked, so a shot at a vanished target costs one
  // too.
  photons = static_cast<uint16_t>(photons - 1);
  photonAnimation(ctx);
  v.attitude = -10;
  if (targetStillThere(ctx)) {
    const bool wasLocked = v.targetLocked;
    // 50000 lies above every power threshold, even when rich revenue halves it: one photon clears
    // any shields, and the next brings a bare hull to 0.
    damageTarget(50000, ctx);
    if (wasLocked && !v.targetLocked) clearLockFrame(ctx);
    writeBackTarget(ctx);
  }
  refreshStatusField(kPhotons, ctx);
}

bool launchObject(ObjectKind kind, DoorContext& ctx) {
  StoreState& st = storeState();
  messageLine(2, ctx);
  setColour(15, 0, ctx);
  writeText(std::string(kindName(kind)) + " Loaded in Launch tube.", ctx);
  uint8_t alliance = 0;
  // The question comes before a number is allocated, so none is tied up while the player thinks.
  if (st.player.Alliance != 0) {
    clearCommandArea(ctx);
    gotoXY(1, 19, ctx);
    setColour(15, 0, ctx);
    writeText("Do You Want this to be an Alliance \x1b[33m" + std::string(kindName(kind)) + "? ", ctx);
    if (askYesNo(ctx)) alliance = st.player.Alliance;
  }
  DeviceRecord d;
  d.RecordNo = allocateRecordNo(kind);
  d.Owner = static_cast<OwnerCode>(st.player.PlayerNo);
  d.Alliance = alliance;
  d.Strength = static_cast<uint8_t>(draw(100) + 1);
  d.Mark = 1;
  if (d.RecordNo == 0 || !writeDeviceRecord(kind, d).ok()) {
    errorLine("The Launch Tube Jammed: Nothing Was Launched.", ctx);
    return false;
  }
  // The record is already on file when its number enters the map, so a node that finds the cell
  // can read the device behind it.
  placeAndSave(kind, d.RecordNo, 0, d.Owner, st.player.Sector, st.Position, st.galaxy);
  drawSectorObjects(ctx);
  forwardScan(ctx);
  drawShipMarker(true, ctx);
  messageLine(1, ctx);
  writeText("\x1b[33mMove Your Ship to Launch it.", ctx);
  return true;
}

}  // namespace vt
