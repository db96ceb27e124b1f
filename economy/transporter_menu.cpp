// The transporter menu and its commands that move objects and people rather than goods: move object,
// beam yourself (a ship swap or a holding's surface), the security code and the secured goods.
#include "economy/transporter_menu.h"

#include <algorithm>
#include <string>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "economy/credits_exchange.h"
#include "economy/shipyard.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "shell/shell_state.h"
#include "ship/combat.h"
#include "ship/item_dialogs.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "ship/ship_view.h"
#include "store/alliance_file.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/state_files.h"
#include "store/store_state.h"

namespace vt {

namespace {

constexpr int kCrew = 1, kTroopers = 2, kTransporters = 18;

uint32_t draw(uint32_t n) { return n == 0 ? 0 : env().random(n); }
bool present(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

bool recordOnScreen() { return shipView().viewed.onScreen && isObjectRecordKind(storeState().objectKind); }
std::string kindText() { return std::string(kindName(storeState().objectKind)); }

// Decides which menu lines are shown: Beam Up ALL when nothing is on screen or the player has
// control, the code and secured list otherwise. It does not restrict the keys; those commands make
// their own checks.
bool fullMenu() {
  const ObjectKind k = storeState().objectKind;
  return !recordOnScreen() || k == ObjectKind::None || controlsCurrentObject();
}

void redrawConsole(DoorContext& ctx) {
  drawConsole(ctx);
  drawGalaxyNameLine(ctx);
}

// The shipyard and the credits exchange run without the background events of the ship.
void jump(void (*place)(DoorContext&), DoorContext& ctx) {
  ShellState& shell = shellState();
  // Must be set back before returning, or the ship would go on without its background events; an
  // early exit added in between has to restore it too.
  shell.inShipLoop = false;
  place(ctx);
  redrawConsole(ctx);
  shell.inShipLoop = true;
  transporterMenuDisplay(fullMenu(), ctx);
}

// Trades the player's ship for the controlled one on screen. The order matters: the old ship is
// worn, saved and put on the map while st.ship still means it, and after the swap the same
// routines work on the new ship.
void swapShips(DoorContext& ctx) {
  StoreState& st = storeState();
  if (!controlsCurrentObject()) {
    noticeLine(12, "You Must Have Control To Do That..  Conquer it !!", ctx);
    return;
  }
  if (st.ship.Items[kTransporters] <= 500) {
    noticeLine(12, "Transporters are too Weak For That...", ctx);
    discardInput(ctx);
    return;
  }
  // Another node may have destroyed or taken the ship a moment ago: nobody boards what is gone.
  ObjectRecord disk;
  readObjectRecord(ObjectKind::Ship, st.object.RecordNo, disk);
  // A freed number is tested besides the fields, since a freed record could still hold matching
  // contents. A changed owner or name means that this is no longer the ship the player was looking
  // at.
  if (isRecordNoFreed(ObjectKind::Ship, st.object.RecordNo) || disk.RecordNo != st.objectBase.RecordNo ||
      disk.Owner != st.objectBase.Owner || disk.Name != st.objectBase.Name) {
    errorLine("Sensors Report the Target is No Longer There.", ctx);
    return;
  }
  // Taken from the ship being left, before it is saved, so its stored count includes the cost of
  // the beam.
  transporterWear(transporterClass(st.ship.Items[kTransporters]), ctx);
  clearCommandArea(ctx);
  messageLine(4, ctx);
  writeLine("\x1b[32mBeaming YOU Down.", ctx);
  beamAnimation(1, ctx);
  saveCurrentShip();
  putShipOnMap();
  pauseMs(50);
  writeLine("\x1b[32mBeam Down Successful.  You Are There !!!", ctx);
  pressAnyKey(15, ctx);
  shipView().lastAlert = AlertLevel::Unknown;
  clearScreen(ctx);
  // The two records change places: the new ship is the player's, the old one stays where he left it.
  st.objectBase = disk;
  // Both copies come from the record just read, so the player boards the ship as the file had it,
  // and object and base start out without differences.
  st.object = disk;
  std::swap(st.ship, st.object);
  // Each base has to travel with its record; otherwise a later save would compare one ship with
  // the other's old state.
  std::swap(st.shipBase, st.objectBase);
  // Ties the player to the new ship and must follow the swap, because before it st.ship is still
  // the old one.
  st.player.ShipNo = st.ship.RecordNo;
  // After the swap the current object is the ship left behind, so this writes that one.
  saveCurrentObject();
  savePlayersNow();
  // The player takes over the place where the boarded ship lay, and its map entry goes, as it is
  // now his own ship.
  st.Position = takeShipOffMap();
  redrawConsole(ctx);
}

void recruit(DoorContext& ctx) {
  StoreState& st = storeState();
  ObjectRecord& h = st.object;
  clearCommandArea(ctx);
  messageLine(4, ctx);
  // Half the crew, rounded down, so a single crew member leaves nobody to recruit.
  const long n = h.Items[kCrew] / 2;
  writeLine("There are " + std::to_string(n) + " Crew Members that are willing to be recruited.", ctx);
  if (n == 0) {
    pressEnter(15, ctx);
    return;
  }
  writeLine("They will Cost \x1b[32m$25\x1b[0;1;37m each to recruit.", ctx);
  // The smaller of the willing crew and what the account pays for: 80 crew and 500 credits give
  // min(40, 20) = 20. A negative account gives 0.
  const long most = std::max<long>(0, std::min<long>(n, static_cast<long>(st.player.Credits / 25)));
  writeText("How Many Do You Want to Recruit ? \x1b[33m(M=Max) [0 - " + std::to_string(most) + "] \x1b[0;1;37m", ctx);
  const long q = std::clamp<long>(roundHalfAway(readAmount(static_cast<double>(most), ctx)), 0, most);
  if (q <= 0) return;
  st.player.Credits -= 25.0 * q;
  h.Items[kCrew] = static_cast<uint16_t>(h.Items[kCrew] - q);
  // The recruits join the holding's own troops, not the ship's; getting them aboard takes a
  // separate beam up.
  h.Items[kTroopers] = addBounded(h.Items[kTroopers], static_cast<double>(q));
  writeText("\r\nTransaction Complete.", ctx);
  pauseMs(1000);
  if (!saveCurrentObject()) errorLine("Sensors Report the Target is No Longer There.", ctx);
  showCredits(ctx);
}

void allianceClue(DoorContext& ctx) {
  clearCommandArea(ctx);
  messageLine(4, ctx);
  writeLine("The Following is a clue to getting access to Alliances.", ctx);
  setColour(12, 8, ctx);
  // Picks one of the passwords 1 to 20.
  writeLine(alliancePassword(static_cast<int>(draw(20)) + 1), ctx);
  pressEnter(15, ctx);
  // surface tests this field on every round, so the Hack entry disappears as soon as one clue has
  // been shown.
  shipyardLine(kAllianceClueLine).Available = 0;
}

// Shows the surface picture, owner and messages to anyone, but the command loop only to a player
// in control; others are sent back after a notice. The busyDialog flag set here is cleared by
// transporterMenu at its next round.
void surface(DoorContext& ctx) {
  StoreState& st = storeState();
  const ObjectKind kind = st.objectKind;
  clearScreen(ctx);
  showTextFile(kind == ObjectKind::Port ? "prtSurf.ans" : kind == ObjectKind::Starbase ? "StrbSurf.ans" : "PlnSurf.ans",
               ctx);
  messageLine(1, ctx);
  writeText("\x1b[0;1;37m" + kindText() + "\x1b[33m " + trimRight(st.object.Name.str()), ctx);
  writeText(st.object.Owner < owner::kCardassians ? "\x1b[0;1;31;5m Controlled by " : "\x1b[36m Controlled by ", ctx);
  writeText("\x1b[0m\x1b[35m" + ownerName(st.object.Owner) + "\r\n", ctx);
  shipLinks().busyDialog = true;
  showObjectMessages(true, ctx);
  if (controlsCurrentObject()) {
    while (present(ctx)) {
      messageLine(2, ctx);
      clearCommandArea(ctx);
      messageLine(4, ctx);
      const bool clue = productionRate(st.object) > 100 && shipyardLine(kAllianceClueLine).Available != 0;
      menuEntry("R", "ecruit Storm Troopers ", 7, ctx);
      writeLine("", ctx);
      if (clue) {
        menuEntry("H", "ack Alliances", 7, ctx);
        writeLine("", ctx);
      }
      menuEntry("L", "eave Message", 7, ctx);
      writeLine("", ctx);
      menuEntry("X", "Exit Back To Ship", 12, ctx);
      writeLine("", ctx);
      writeText("\x1b[0;1;37mSelection ? ", ctx);
      // The key set follows the entries shown, so H is not accepted while no clue is on offer.
      const uint8_t key = waitKey(keySet(clue ? "HLRXhlrx" : "LRXlrx"), ctx);
      const char k = static_cast<char>(key >= 'a' ? key - 'a' + 'A' : key);
      // A zero from waitKey means no key came and leaves the surface just as X does.
      if (k == 0 || k == 'X') break;
      if (k == 'L') sendMessage(true, MessageScene{st.player.PlayerNo, st.player.PlayerNo, 23, toInt(kind), st.object.RecordNo}, ctx);
      else if (k == 'H') allianceClue(ctx);
      else if (k == 'R') recruit(ctx);
    }
  } else {
    setColour(14, 0, ctx);
    writeLine("You Beam down to the " + kindText() + " only to find there is nothing to do.", ctx);
    setColour(11, 0, ctx);
    writeLine("So You Beam Back to Your Ship.", ctx);
    pressEnter(15, ctx);
  }
  redrawConsole(ctx);
}

}  // namespace

// Draws the menu, or with menus off only the prompt and its help hint. The last step saves the
// cursor position, to which transporterMenu returns before each key, so any command that disturbs
// the command area has to call this again.
void transporterMenuDisplay(bool full, DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  if (ctx.menusOn) {
    menuEntry("U", "Beam Up           ", 7, ctx);
    menuEntry("M", "ove Object        ", 7, ctx);
    menuEntry("N", "avigation", 11, ctx);
    writeLine("", ctx);
    menuEntry("D", "Beam Down         ", 7, ctx);
    menuEntry("J", "ump to ShipYard   ", 7, ctx);
    menuEntry("C", "omputer", 11, ctx);
    writeLine("", ctx);
    menuEntry("Y", "Beam Yourself     ", 7, ctx);
    menuEntry("B", "Credits Bank      ", 7, ctx);
    menuEntry("W", "eapons", 11, ctx);
    writeLine("", ctx);
    if (full) {
      menuEntry("A", "Beam Up ALL       ", 7, ctx);
    } else {
      menuEntry("H", "ack Security Code ", 7, ctx);
      menuEntry("S", "ecured Items List ", 7, ctx);
    }
    menuEntry("X", "Exit", 12, ctx);
    writeLine("", ctx);
  }
  writeText("\x1b[35m<Transporter> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  savePromptPosition(ctx);
}

void moveObject(DoorContext& ctx) {
  StoreState& st = storeState();
  if (!recordOnScreen()) {
    errorLine("Object Not Found.", ctx);
    return;
  }
  if (!controlsCurrentObject()) {
    noticeLine(12, "You Must Have Control of that " + kindText() + " To Do That..  Conquer it !!", ctx);
    return;
  }
  uint16_t& transporters = st.ship.Items[kTransporters];
  // The threshold stays well above the cost of the move, which is 100 times the number of the
  // object's kind: kind 3 costs 300.
  if (transporters <= 3100) {
    noticeLine(12, "Transporters are too Weak For That...", ctx);
    discardInput(ctx);
    return;
  }
  const ObjectKind kind = st.objectKind;
  // Charged before the sector is asked for, so answering 0 does not bring the transporters back.
  transporters = static_cast<uint16_t>(transporters - 100 * toInt(kind));
  refreshStatusField(kTransporters, ctx);
  clearCommandArea(ctx);
  messageLine(4, ctx);
  writeText("\x1b[32mMove \x1b[0;1;37m" + kindText() + "\x1b[33m TO Which Sector ? [1-50] ", ctx);
  const long to = std::clamp<long>(roundHalfAway(readAmount(50, ctx)), 0, 50);
  if (to > 0 && present(ctx)) {
    clearCommandArea(ctx);
    gotoXY(1, 19, ctx);
    writeLine("Beaming.", ctx);
    const int sector = st.player.Sector;
    // Looks for the object in the player's own sector. An invalid sector skips the search and
    // gives cell 0, which leaves the map untouched.
    const int cell = validSector(sector) ? findCell(sector, kind, st.object.RecordNo, st.galaxy) : 0;
    if (cell != 0) {
      // Copied before the cell is cleared, because the record number and owner are needed to place
      // the object again.
      const MapCell was = st.galaxy.at(sector, cell);
      clearAndSave(sector, cell, st.galaxy);
      // The object is placed under the same cell number in the target sector as it had here.
      placeAndSave(kind, was.RecordNo, 0, was.Owner, static_cast<int>(to), cell, st.galaxy);
      beamAnimation(1, ctx);
      clearRadarGrid(ctx);
      drawSectorObjects(ctx);
      forwardScan(ctx);
    }
    messageLine(1, ctx);
    writeLine("\x1b[32mTransport Move Successful !!!", ctx);
    drawShipMarker(true, ctx);
  }
  clearCommandArea(ctx);
  transporterMenuDisplay(fullMenu(), ctx);
}

// A ship on screen means a swap, anything else a visit to the surface. Landing depends on the
// picture file: without it the command is refused before the screen is cleared.
void beamYourself(DoorContext& ctx) {
  StoreState& st = storeState();
  const ObjectKind kind = st.objectKind;
  if (recordOnScreen() && kind == ObjectKind::Ship) {
    swapShips(ctx);
    if (present(ctx)) transporterMenuDisplay(fullMenu(), ctx);
    return;
  }
  // Must name the same files as surface does, or the test below would check a picture other than
  // the one shown.
  const char* picture = kind == ObjectKind::Port ? "prtSurf.ans" : kind == ObjectKind::Starbase ? "StrbSurf.ans" : "PlnSurf.ans";
  if (!recordOnScreen() || !env().fileExists(picture)) {
    errorLine("Destination Not Allowed in this Version.", ctx);
    return;
  }
  surface(ctx);
  transporterMenuDisplay(fullMenu(), ctx);
}

// hits counts answer digits found anywhere in the code, placed those in the right position. For
// code 1234 the answer 1325 scores 3 hits and 1 placed. Repeated digits count each time, so 1111
// scores 4 hits with 1 placed, and four hits do not mean a broken code.
CodeScore scoreCode(const std::string& code, const std::string& answer) {
  CodeScore s;
  for (std::size_t i = 0; i < answer.size() && i < 4; ++i) {
    if (code.find(answer[i]) == std::string::npos) continue;
    ++s.hits;
    if (i < code.size() && code[i] == answer[i]) ++s.placed;
  }
  return s;
}

// Plays up to seven rounds against a four-digit code made for this call, and returns true only
// when all four digits stand in place. A Q anywhere in the answer or a lost connection ends it
// early.
bool breakSecurityCode(DoorContext& ctx) {
  env().seedRandom(static_cast<uint64_t>(env().monotonicMs()));
  std::string code;
  for (int i = 0; i < 4; ++i) {
    // Starts at 10 to force a first draw; a drawn 10 is thrown away, which leaves the digits 0 to
    // 9.
    uint32_t d = 10;
    while (d == 10) d = draw(11);
    code += static_cast<char>('0' + d);
  }
  gotoXY(1, 19, ctx);
  writeLine("Attempt to Break the Security Code.   Enter \"Q\" to Quit.", ctx);
  writeLine("\x1b[33m" + std::string(4, '\xB2'), ctx);
  bool broken = false;
  for (int tries = 0; tries < 7 && !broken && present(ctx); ++tries) {
    gotoXY(1, 21, ctx);
    writeText("\x1b[32mEnter 4 Digits. ->     \b\b\b\b", ctx);
    std::string answer = readLine(4, ctx);
    std::string upper = answer;
    // Only the copy is raised to capitals, to find a Q in either case; the scoring uses the answer
    // as typed.
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    if (upper.find('Q') != std::string::npos) break;
    const CodeScore s = scoreCode(code, answer);
    for (std::size_t i = 0; i < answer.size() && i < 4; ++i) {
      if (answer[i] != code[i]) continue;
      gotoXY(static_cast<int>(i) + 1, 20, ctx);
      setColour(12, 0, ctx);
      writeText(std::string(1, answer[i]), ctx);
    }
    gotoXY(1, 22, ctx);
    writeLine("\x1b[36mHits  =\x1b[0;1;37m" + intText(s.hits, 3), ctx);
    broken = s.placed > 3;
  }
  gotoXY(1, 23, ctx);
  // Giving up with Q comes here too and shows the code; the next attempt draws a new one.
  writeText(broken ? "\x1b[33mYou Got It !!  The Code Has Been Broken."
                   : "\x1b[0;1;31mWrong .... Sorry the code was " + code + "  ",
            ctx);
  pressEnter(15, ctx);
  return broken;
}

void hackSecurityCode(TransporterVisit& visit, DoorContext& ctx) {
  StoreState& st = storeState();
  if (!recordOnScreen() || controlsCurrentObject()) return;
  if (visit.securityBroken) {
    errorLine("Security System is Already Defeated.", ctx);
    return;
  }
  // LossCode counts attempts, so after ten the system stays shut. Trying again then draws a
  // shockwave on 7 to 9, about 3 times in 10.
  if (st.player.LossCode > 9) {
    errorLine("Security System Not Accessable.", ctx);
    if (draw(10) > 6) shockwaveDefence(ctx);
    return;
  }
  ShipView& v = shipView();
  if (shipLinks().hailingOpen && st.object.RecordNo != v.lastMessagesRecord) {
    showObjectMessages(true, ctx);
    v.lastMessagesRecord = st.object.RecordNo;
  }
  clearCommandArea(ctx);
  // Kept in the visit, which transporterMenu makes anew on each call, so a broken code is
  // forgotten when the player leaves the menu.
  visit.securityBroken = breakSecurityCode(ctx);
  clearCommandArea(ctx);
  transporterMenuDisplay(fullMenu(), ctx);
  // Every attempt that was played counts, whether it was won, lost or given up.
  st.player.LossCode = static_cast<uint16_t>(st.player.LossCode + 1);
}

void securedItemsList(DoorContext& ctx) {
  StoreState& st = storeState();
  if (!recordOnScreen() || controlsCurrentObject()) return;
  clearCommandArea(ctx);
  messageLine(2, ctx);
  writeLine("\x1b[35m<" + kindText() + " Secured Inventory>", ctx);
  // Works on a copy, because blanking the open goods in st.object itself would look like a change
  // to the holding and reach the file at the next save.
  ItemArray secured = st.object.Items;
  for (int i = 1; i <= kItemCount; ++i)
    if (inItemSet(ItemSet::TransporterGoodsA, i)) secured[i] = 0;
  listItems(secured, ItemSet::SecuredInventory, ctx);
  gotoXY(1, 23, ctx);
  pressAnyKey(15, ctx);
  messageLine(2, ctx);
  messageLine(3, ctx);
  clearCommandArea(ctx);
  transporterMenuDisplay(fullMenu(), ctx);
}

// Runs the transporter commands until one leads elsewhere and returns the key of the next screen.
// The loop also ends on a lost connection, a chat request or when the ship is to be left, and then
// the answer is N.
uint8_t transporterMenu(DoorContext& ctx) {
  static const KeySet kKeys = keySet("\r123456789?ABCDEFGHIJKLMNOPQRSUVWXYZabcdefghijklmnopqrsuvwxyz");
  transporterMenuDisplay(fullMenu(), ctx);
  // Shared by the U, A and H commands, so the beam count and the broken code last for the whole
  // stay in the menu.
  TransporterVisit visit;
  uint8_t result = 0;
  // Declared outside the loop so that successive keypad moves work on the same two flags.
  bool engaged = false, obstacle = false;
  while (result == 0 && present(ctx) && !shellState().exitShip && !ctx.chatRequested) {
    // Reset on each round, since a command such as the surface visit sets it and does not clear
    // it.
    shipLinks().busyDialog = false;
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    uint8_t key = waitKey(kKeys, ctx);
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (key == 0) break;
    switch (key) {
      case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        keypadMove(static_cast<char>(key), engaged, obstacle, ctx);
        break;
      // Navigation, computer and weapons are other screens: the key itself is returned and the
      // caller goes there.
      case 'N': case 'C': case 'W': result = key; break;
      case 'F': firePhasors(ctx); break;
      case '?':
        toggleMenus(ctx);
        clearCommandArea(ctx);
        transporterMenuDisplay(fullMenu(), ctx);
        break;
      case 'U': beamUp(visit, ctx); break;
      case 'A': beamUpAll(visit, ctx); break;
      case 'D': beamDown(ctx); break;
      case 'M': moveObject(ctx); break;
      case 'Y': beamYourself(ctx); break;
      case 'H': hackSecurityCode(visit, ctx); break;
      case 'S': securedItemsList(ctx); break;
      case 'J': jump(shipyard, ctx); break;
      case 'B': jump(creditsExchange, ctx); break;
      // Accepted keys without a command here, X and Enter among them, leave for navigation.
      default: result = 'N'; break;
    }
  }
  messageLine(2, ctx);
  messageLine(3, ctx);
  clearCommandArea(ctx);
  return result == 0 ? 'N' : result;
}

}  // namespace vt
