/*
 * Runs the alliance commands aboard ship: forming, joining, leaving, changing the password,
 * removing members and listing. alliancesMenu waits for a key and hands it to a command; commands
 * that clear the command area for their prompts draw the menu again before they return. Forming
 * has stages: beginAlliance claims a number, and then either completeAlliance or abandonAlliance
 * must follow. Typed names and passwords pass through allianceText before they are stored or
 * compared. Membership is committed to the player file and copied into the current player, since
 * others can change it during the visit.
 */
#include "economy/alliances_menu.h"

#include <vector>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "door/wait_hooks.h"
#include "reports/reports.h"
#include "shell/shell_state.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_links.h"
#include "store/alliance_file.h"
#include "store/alliance_forming.h"
#include "store/money_moves.h"
#include "store/news.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/safe_text.h"
#include "store/state_files.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr uint8_t kEnter = 13, kBackspace = 8, kDelete = 127;
constexpr int kFormedEvent = 12;
constexpr int kRemovePromptRow = 22;

// The test after each prompt inside a command. The menu loop uses the stricter one below, which
// also stops for a chat request or on leaving the ship.
bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }
bool menuGoesOn(DoorContext& ctx) {
  return visitGoesOn(ctx) && !shellState().exitShip && !ctx.chatRequested;
}

PlayerRecord& player() { return storeState().player; }
// The low byte of the player number, the form in which claims and alliance records are given their
// chief here.
uint8_t chiefCode() { return static_cast<uint8_t>(player().PlayerNo & 0xff); }

bool isParam(char c) { return (c >= '0' && c <= '9') || c == ';' || c == '?'; }
bool isFinal(char c) { return (c >= '@' && c <= '~'); }

// The line input for a password: like readLine, but each character shows as "*".
std::string readSecret(int maxLength, DoorContext& ctx) {
  drawStatusLine(ctx);
  std::string text;
  // Losing the caller also ends the loop, and what was typed so far is still returned, so callers
  // test visitGoesOn before they use it.
  while (!ctx.hangUp && !ctx.chatRequested && linkCarrier(ctx)) {
    uint8_t key = readKey(ctx);
    if (key == kEnter) {
      writeLine("", ctx);
      break;
    }
    if (key == kBackspace || key == kDelete) {
      if (!text.empty()) {
        text.pop_back();
        // Steps back, blanks the star and steps back again; with nothing typed it is not sent, so
        // the prompt stays whole.
        writeText("\b \b", ctx);
      }
    } else if (key >= ' ' && key <= 'z' && static_cast<int>(text.size()) < maxLength) {
      text.push_back(static_cast<char>(key));
      writeText("*", ctx);
    }
  }
  if (ctx.chatRequested) runChat(ctx);
  return text;
}

// The stored password as it is compared: typed text through the same filter, without trailing blanks.
std::string passwordKey(std::string_view typed) { return trimRight(allianceText(typed).substr(0, 8)); }

// Members of each alliance number in the run's table, freshly merged with the file.
std::vector<bool> alliancesWithMembers() {
  refreshPlayerTableNow();
  // One element more than there are alliances, so the alliance number is the index and element 0
  // stays false.
  std::vector<bool> used(kMaxAlliances + 1, false);
  for (int n = 1; n <= kMaxAlliances; ++n) used[n] = isAllianceInUse(n);
  return used;
}

// The player's membership, in the file and the run; the ship follows where the command says so.
void setMembership(uint8_t alliance) {
  bool changed = false;
  uint8_t onDisk = 0;
  // Passes the alliance this run believes the player has along with the new one. The two results
  // are not looked at, unlike in removeMember, because the run takes the new value either way.
  commitAllianceNow(player().PlayerNo, player().Alliance, alliance, &changed, &onDisk);
  player().Alliance = alliance;  // also when the chief removed him meanwhile
  storeCurrentPlayer();
}

// "You Are Not Member..." or "...Not The Cheif..." when the player may not run a chief's command.
bool isChief(DoorContext& ctx) {
  if (player().Alliance == 0) {
    errorLine("You Are Not Member of an Alliance.", ctx);
    return false;
  }
  // Membership is tested first, so the chief is looked up only for a real alliance number.
  if (static_cast<int32_t>(allianceChief(player().Alliance)) != player().PlayerNo) {
    errorLine("You Are Not The Cheif Executive Officer.  Option Disallowed.", ctx);
    return false;
  }
  return true;
}

void showAllianceList(DoorContext& ctx) {
  // The flag stays off until the console, the galaxy line and the menu are drawn again after the
  // list.
  shellState().inShipLoop = false;
  showAlliances(ctx);
  drawConsole(ctx);
  drawGalaxyNameLine(ctx);
  alliancesMenuDisplay(ctx);
  shellState().inShipLoop = true;
}
}  // namespace

std::string allianceText(std::string_view typed) {
  std::string kept;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    char c = typed[i];
    std::size_t j = i + 1;
    if (c == '\x1b' || c == '[') {
      // ESC [ params final, or the "[params final" an ESC the line input refused left behind.
      bool escaped = c == '\x1b';
      if (escaped && j < typed.size() && typed[j] == '[') ++j;
      std::size_t params = j;
      while (j < typed.size() && isParam(typed[j])) ++j;
      // Without an ESC at least one parameter is required, so "[31mBob" loses its colour code
      // while the bracket of "[Bob" is kept as text.
      bool sequence = j < typed.size() && isFinal(typed[j]) && (escaped || j > params);
      if (sequence || escaped) {
        // A complete sequence is skipped up to its final character. For an ESC that starts none,
        // only the ESC is dropped and the next character is looked at on its own.
        i = sequence ? j : i;
        continue;
      }
    }
    // Drops control characters and DEL. The cast matters where char is signed: without it, bytes
    // from 128 up would be negative and be lost too.
    if (static_cast<unsigned char>(c) >= 32 && c != 127) kept += c;
  }
  // The result is 25 characters wide even for empty input, because properName pads it, so a test
  // for emptiness must trim first. properName also evens out the case: "SECRET" and "secret" both
  // become "Secret".
  return properName(printableText(kept).substr(0, 25));
}

void alliancesMenuDisplay(DoorContext& ctx) {
  gotoXY(1, 19, ctx);
  if (ctx.menusOn) {
    menuEntry("C", "reate Alliance     ", 7, ctx);
    menuEntry("J", "oin Alliance       ", 7, ctx);
    menuEntry("Q", "uit Alliance       ", 7, ctx);
    writeLine("", ctx);
    menuEntry("R", "emove Member       ", 7, ctx);
    menuEntry("P", "assword Change     ", 7, ctx);
    menuEntry("A", "lliance List       ", 7, ctx);
    writeLine("", ctx);
    menuEntry("X", "Exit               ", 12, ctx);
    writeLine("", ctx);
  }
  writeText("\x1b[33m<Alliances> ", ctx);
  if (!ctx.menusOn) {
    setColour(7, 0, ctx);
    writeText("[?=Help] ", ctx);
  }
  writeText("\x1b[36mSelection ?", ctx);
  savePromptPosition(ctx);
}

AllianceClaim beginAlliance() {
  refreshPlayerTableNow();
  AllianceClaim claim;
  // The copy must be taken before the claim, because abandonAlliance hands it back as the state
  // from before; taken later it would hold the claim itself.
  claim.fileBefore = allianceFileBytes();
  claim.number = claimAllianceNo(chiefCode());
  return claim;
}

void completeAlliance(const AllianceClaim& claim, std::string_view name, std::string_view password) {
  // Replaces the bare claim with the full record: an empty treasury, the filtered name and
  // password, and today's date.
  writeAlliance(claim.number, chiefCode(), 0.0, allianceText(name), allianceText(password), dateText(),
                allianceRun().buffer);
  appendNews(player().PlayerNo, claim.number, kFormedEvent, 1, player().Galaxy & 0xff);
  // Comes after the record is written, so the player joins an alliance that already has its name
  // and password.
  setMembership(claim.number);
}

void abandonAlliance(const AllianceClaim& claim) { withdrawAllianceClaim(claim.number, chiefCode(), claim.fileBefore); }

void createAlliance(DoorContext& ctx) {
  if (player().Alliance > 0) {
    errorLine("You Already Belong to an Alliance.", ctx);
    return;
  }
  // The number is claimed before the questions because the prompt already shows it. From here on,
  // each way out with a number must complete or abandon the claim.
  const AllianceClaim claim = beginAlliance();
  // Zero means that no number was claimed, so there is nothing to withdraw.
  if (claim.number == 0) {
    errorLine("Too Many Corporations On Record. Join One...", ctx);
    return;
  }
  clearCommandArea(ctx);
  setColour(14, 0, ctx);
  writeLine("Alliance #" + std::to_string(claim.number) + " Has Been Formed.", ctx);
  setColour(15, 0, ctx);
  writeLine("Name Your Alliance.", ctx);
  writeText("\x1b[36mWhat Will You Name This Alliance ? [20 chars] >", ctx);
  const std::string name = readLine(20, ctx);
  std::string password;
  // A name of nothing but blanks or escape sequences is empty once filtered and trimmed, and the
  // claim is then given up.
  bool named = visitGoesOn(ctx) && !trimRight(allianceText(name)).empty();
  if (named) {
    messageLine(6, ctx);
    setColour(15, 0, ctx);
    writeLine("Establish Your Alliance Password.", ctx);
    writeText("\x1b[36mWhat Password do You Want ? [8 chars] >", ctx);
    password = readSecret(8, ctx);
    named = visitGoesOn(ctx);  // a caller gone before the password has formed nothing
  }
  if (named) completeAlliance(claim, name, password);
  else abandonAlliance(claim);
  storeCurrentPlayer();
  clearCommandArea(ctx);
  alliancesMenuDisplay(ctx);
}

void joinAlliance(DoorContext& ctx) {
  if (player().Alliance > 0) {
    errorLine("You Already Belong to an Alliance.", ctx);
    return;
  }
  std::vector<bool> used = alliancesWithMembers();
  bool any = false;
  for (int n = 1; n <= kMaxAlliances; ++n) any = any || used[n];
  // Available is also the lock that a wrong password sets further down, so the same message then
  // answers a further try.
  if (!any || shipyardLine(kAllianceJoinLine).Available == 0) {
    errorLine("There Are No Alliances Available to Join.", ctx);
    return;
  }
  bool answered = false;
  int i = 0;
  while (!answered && visitGoesOn(ctx) && i < kMaxAlliances) {
    do {
      // Steps to the next alliance with members and wraps to 0 past the last number. With members
      // only in 3 and 7, the questions go 3, 7, then 3 again. The check on any above guarantees a
      // hit, so the rounds cannot run empty.
      i = i + 1 > kMaxAlliances ? 0 : i + 1;
    } while (i != 0 && !used[i]);
    // Zero only marks the wrap; the outer loop goes round once more and starts again from 1.
    if (i == 0) continue;
    const std::string name = printableText(allianceName(i));
    clearCommandArea(ctx);
    messageLine(5, ctx);
    writeText("Join Alliance \x1b[33m#" + std::to_string(i) + "\x1b[0;1;31m " + name + " ? ", ctx);
    YesNoQuit answer = askYesNoQuit(true, ctx);
    if (!visitGoesOn(ctx)) break;
    // Quitting ends the offers, while a plain No moves on to the next alliance.
    if (answer.quit) break;
    if (!answer.yes) continue;
    // Set before the password is checked: one Yes ends the loop, whether the password fits or not.
    answered = true;
    writeText("\x1b[36mEnter Alliance Password ? ", ctx);
    // Goes through the filter used when the password was stored, so differences in case do not
    // matter.
    std::string typed = passwordKey(readSecret(8, ctx));
    if (!visitGoesOn(ctx)) break;
    if (typed == trimRight(alliancePassword(i))) {
      setMembership(static_cast<uint8_t>(i));
      errorLine("You Are now A Member of " + name, ctx);
      // setMembership changes the player only; the current ship carries its own copy of the
      // alliance and is saved separately.
      storeState().ship.Alliance = static_cast<uint8_t>(i);
      saveCurrentShip();
    } else {
      errorLine("Wrong Password.", ctx);
      // One wrong password closes joining: the next J stops at the Available test until something
      // sets the value again.
      shipyardLine(kAllianceJoinLine).Available = 0;
    }
  }
  clearCommandArea(ctx);
  alliancesMenuDisplay(ctx);
}

void quitAlliance(DoorContext& ctx) {
  if (player().Alliance == 0) {
    errorLine("You Can't Quit Because You are Not a Member.", ctx);
    return;
  }
  errorLine("You Are Out of There....", ctx);
  setMembership(0);
  // The ship's copy must be cleared along with the player's, or the ship would still count under
  // the old alliance.
  storeState().ship.Alliance = 0;
  saveCurrentShip();
}

void changeAlliancePassword(DoorContext& ctx) {
  if (!isChief(ctx)) return;
  const uint8_t n = player().Alliance;
  clearCommandArea(ctx);
  setColour(15, 0, ctx);
  writeLine("Change Your Alliance Password.", ctx);
  setColour(14, 0, ctx);
  writeText("\x1b[36mWhat Password do You Want ? [8 chars] >", ctx);
  std::string typed = readSecret(8, ctx);
  // An empty entry or a lost caller leaves the old password in place.
  if (!typed.empty() && visitGoesOn(ctx)) {
    // The treasury is read and passed back unchanged, because writeAlliance takes an amount on
    // each call, and 0.0, as given at forming, would stand for an empty one.
    double treasury = allianceTreasury(n);  // reads the record the write merges with
    writeAlliance(n, chiefCode(), treasury, "", allianceText(typed), "", allianceRun().buffer);
  }
  clearCommandArea(ctx);
  alliancesMenuDisplay(ctx);
}

void removeMember(DoorContext& ctx) {
  if (!isChief(ctx)) return;
  clearCommandArea(ctx);
  setColour(15, 0, ctx);
  writeLine("Remove Venturer From Your Alliance.", ctx);
  setColour(14, 0, ctx);
  writeText("\x1b[36mWho Shall Be Removed ? (Full or Partial Name) >", ctx);
  std::string name = readLine(8, ctx);
  messageLine(6, ctx);
  writeText("Remove....", ctx);
  messageLine(7, ctx);
  int chosen = 0;
  if (!name.empty() && visitGoesOn(ctx)) {
    // Refreshed after the name is typed, so the search sees players as they are now and not as
    // they were before the prompt.
    refreshPlayerTableNow();
    chosen = findPlayerByPartialName(name, player().PlayerNo, kRemovePromptRow, ctx);
  }
  // Zero means nobody was chosen. The upper bound protects the players table, which is indexed
  // with this number just below.
  if (chosen > 0 && chosen <= kPlayerSlots && visitGoesOn(ctx)) {
    const std::string alias = printableText(trimRight(storeState().players[chosen].Alias.str()));
    bool removed = false;
    uint8_t onDisk = 0;
    // The second argument is the chief's own alliance, the one the player is to be removed from;
    // the removed flag then decides which message is shown.
    commitAllianceNow(chosen, player().Alliance, 0, &removed, &onDisk);
    clearCommandArea(ctx);
    setColour(15, 0, ctx);
    writeLine(alias + (removed ? " is Gone." : " is NOT in Your Alliance."), ctx);
    pressAnyKey(15, ctx);
  }
  clearCommandArea(ctx);
  alliancesMenuDisplay(ctx);
}

void alliancesMenu(DoorContext& ctx) {
  // The digits are the eight keypad directions, so 5 and 0 are missing. Letters without a command
  // are let through on purpose of the default case, which leaves the menu.
  static const KeySet kKeys = keySet("12346789?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  alliancesMenuDisplay(ctx);
  // Declared outside the loop, so keypadMove finds the values from the previous move at the next
  // key.
  bool engaged = false, obstacle = false;
  bool leave = false;
  while (!leave && menuGoesOn(ctx)) {
    // Set again on each pass, so it holds during the wait even if a command changed it, and
    // cleared once after the loop.
    shipLinks().busyDialog = true;
    // A command or an event may have moved the cursor, so it goes back to the saved prompt
    // position before the wait.
    gotoXY(ctx.savedX, ctx.savedY, ctx);
    uint8_t key = waitKey(kKeys, ctx);
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    switch (key) {
      // No key was delivered; going round again lets menuGoesOn notice a hang-up, a chat request
      // or an exit from the ship.
      case 0: break;
      case '1': case '2': case '3': case '4': case '6': case '7': case '8': case '9':
        keypadMove(static_cast<char>(key), engaged, obstacle, ctx);
        break;
      case '?':
        toggleMenus(ctx);
        clearCommandArea(ctx);
        alliancesMenuDisplay(ctx);
        break;
      case 'A': showAllianceList(ctx); break;
      case 'C': createAlliance(ctx); break;
      case 'J': joinAlliance(ctx); break;
      case 'Q': quitAlliance(ctx); break;
      case 'R': removeMember(ctx); break;
      case 'P': changeAlliancePassword(ctx); break;
      // Not only X: any letter without a command of its own ends the menu.
      default: leave = true; break;
    }
  }
  shipLinks().busyDialog = false;
  clearCommandArea(ctx);
}

}  // namespace vt
