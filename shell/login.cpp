#include "shell/login.h"

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/game_log.h"
#include "console/colour_text.h"
#include "shell/name_prompts.h"
#include "shell/save_failure.h"
#include "door/wait_hooks.h"
#include "shell/visit_hooks.h"
#include "ship/computer_menu.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "ship/weapons_menu.h"
#include "shell/shell_state.h"
#include "store/game_tables.h"
#include "store/player_file.h"
#include "store/safe_text.h"
#include "store/state_files.h"
#include "store/store_report.h"
#include "store/store_state.h"
#include "platform/pause.h"

namespace vt {

namespace {

bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

// The sysop's local sound switch follows the answer of a local player: LocSnd.Flg holds one digit.
void writeLocalSound(bool on) {
  Status st = writeWholeFile("LocSnd.Flg", on ? "1" : "0");
  if (!st.ok()) writeLocalLine(st.text());
}

void gameFull(DoorContext& ctx) {
  setColour(12, 0, ctx);
  writeLine("Your Record Was Not Found..", ctx);
  writeText("Sorry, this game is full.. Try Again next month.. ", ctx);
  pauseMs(5000);
  ctx.hangUp = true;
}

// A player plays on one node at a time.
void playingElsewhere(DoorContext& ctx) {
  setColour(12, 0, ctx);
  writeLine(kPlayingElsewhereText, ctx);
  writeLine("Please call again when that visit has ended.", ctx);
  logLine("refused: already playing on another node");
  env().sleepMs(2000);
  ctx.hangUp = true;
}

// A remote stranger must have an ANSI terminal.
bool strangerHasAnsi(DoorContext& ctx) {
  if (ctx.isLocal) {
    pauseMs(1000);
    return true;
  }
  writeLine("", ctx);
  writeLine("Detecting Ansi...", ctx);
  bool ansi = detectAnsi(ctx);
  pauseMs(500);
  discardInput(ctx);
  if (ansi) return true;
  writeText("Are You Using ANSI Graphics ?? [Y/n] ", ctx);
  return askYesNo(ctx);
}

// False when the visit ends with nothing of this caller to save (his seat was refused).
bool newPlayer(DoorContext& ctx) {
  StoreState& store = storeState();
  writeLine("\x1b[0;1;37m", ctx);
  resetShipyardStock();
  writeLine("Your Record Was Not Found..", ctx);
  showTextFile("UFP.Ans", ctx);
  askAlias("\x1b[36mWho is Requesting a Starship ? [20 chars] >", ctx);
  if (!visitGoesOn(ctx)) return true;
  writeLine("\x1b[0;1;37m", ctx);
  writeLine("Greetings Captain " + printableText(trimRight(store.player.Alias.str())), ctx);
  writeLine("\x1b[33mThe Federation honors your request... ", ctx);
  writeLine("\x1b[32mYou Have been given a " + std::string(shipClassName(1)) + " Class Star Cruiser.", ctx);
  askShipName(ctx);
  if (!visitGoesOn(ctx)) return true;
  store.ship.Name = properName(store.ship.Name.str());
  writeLine("\x1b[32m", ctx);
  writeText("Your ship is being initialized..... ", ctx);
  Status failure;
  switch (seatNewPlayer(&failure)) {
    case SeatResult::Seated: break;
    case SeatResult::GameFull:
      // Other nodes filled the game while this caller chose his names.
      writeLine("", ctx);
      gameFull(ctx);
      break;
    case SeatResult::NameTaken:
      // The same caller signed up on another node a moment ago.
      writeLine("", ctx);
      playingElsewhere(ctx);
      return false;
    case SeatResult::WriteFailed:
      reportSaveFailure(failure, ctx);
      env().sleepMs(2000);
      ctx.hangUp = true;
      return false;
  }
  return true;
}

void replaceLostShip(bool diedRecently, DoorContext& ctx) {
  StoreState& store = storeState();
  PlayerRecord& player = store.player;
  shellState().shipReplaced = true;
  writeLine("\x1b[33m", ctx);
  writeText("The Records Indicate Your Ship ", ctx);
  ShipLoss loss = shipLossFromCode(player.LossCode);
  writeLine(loss.stolen ? "was Stolen. " : "Has been Destroyed... ", ctx);
  if (loss.culprit != 0) {
    writeText("\x1b[0;1;37mIt seems that ", ctx);
    setColour(12, 8, ctx);
    writeText("Captain " + printableText(trimRight(store.players[loss.culprit].Alias.str())), ctx);
    setColour(15, 0, ctx);
    writeLine(loss.stolen ? " wanted control of your Ship." : " had an itchy trigger finger.", ctx);
  }
  player.LossCode = 0;
  writeLine("\x1b[32mYou Have been given Yet Another " + std::string(shipClassName(1)) + " Class Star Cruiser.", ctx);
  askShipName(ctx);
  if (!visitGoesOn(ctx)) return;
  store.ship.Name = properName(store.ship.Name.str());
  writeLine("\x1b[32m", ctx);
  writeText("Your ship is being initialized..... ", ctx);
  giveNewShip(diedRecently, player);
  // The new ship's number reaches the player file now, not only at the end of the visit.
  if (Status s = saveCurrentPlayerNow(); !s) reportSaveFailure(s, ctx);
}

void musicQuestion(DoorContext& ctx) {
  writeLine("", ctx);
  setColour(14, 0, ctx);
  writeLine("Ansi Sound Detection.... ", ctx);
  ctx.ansiSound = true;
  playTune("\x1b[MFT128L64O3CDAP32CDAP32CDAP1\x0e", ctx);
  writeLine("", ctx);
  writeLine("\x1b[0;1;31mIf Your terminal Supports Ansi Sound, You just ", ctx);
  writeLine("heard some music, other wise you see gibberish.", ctx);
  writeText("\x1b[36mWould You Like to Use ANSI SOUND?? ", ctx);
  bool yes = askNoYes(ctx);
  ctx.ansiSound = yes;
  if (ctx.isLocal) writeLocalSound(yes);
}

}  // namespace

ShipLoss shipLossFromCode(uint16_t lossCode) {
  ShipLoss loss;
  int code = lossCode;
  if (code >= 1000 && code <= 1999) {
    loss.stolen = true;
    code -= 1000;
  }
  // Only a real slot can be named; 0 and codes past the table blame nobody.
  if (code >= 1 && code <= kPlayerSlots) loss.culprit = code;
  return loss;
}

Seat seatForStranger(int freeSlot, int count) {
  if (freeSlot == 0) {
    if (count >= kPlayerSlots) return {0, count};
    return {count + 1, count + 1};
  }
  // The count is the highest slot handed out, so walks over slots 1..count reach the newcomer.
  return {freeSlot, freeSlot > count ? freeSlot : count};
}

LoginOutcome runLogin(bool diedRecently, DoorContext& ctx) {
  LoginOutcome outcome;
  StoreState& store = storeState();
  redrawStatusLine(ctx);
  outcome.saveOnExit = true;
  writeLine("Vantra 4471 Version 2.96", ctx);
  bool ansiOk = false;
  if (ctx.isLocal) {
    setColour(14, 0, ctx);
    writeLine("Local Mode Enabled... ", ctx);
    pauseMs(500);
    ansiOk = true;
  }
  stampDateFile();
  if (!loadPlayers()) writeLine("New Player file Initialized...", ctx);
  setColour(11, 0, ctx);
  writeLine("Welcome to Vantra 4471..", ctx);
  pauseMs(500);
  setColour(12, 0, ctx);
  writeLine("Searching for You and Your ship..... STANDBY..", ctx);

  ClaimResult claim = findAndClaimPlayer(ctx.config.userName.str());
  if (claim == ClaimResult::PlayingElsewhere) {
    playingElsewhere(ctx);
    outcome.saveOnExit = false;
    return outcome;
  }
  if (claim == ClaimResult::Claimed) {
    ansiOk = true;
  } else {
    ansiOk = strangerHasAnsi(ctx);
    if (!ansiOk) {
      writeLine("", ctx);
      writeLine("Sorry. This Door Requires the Use of ANSI Graphics.... ", ctx);
      pauseMs(2000);
      outcome.saveOnExit = false;
      ctx.hangUp = true;
      return outcome;
    }
    Seat seat = seatForStranger(findFreeSlot(), store.playerCount);
    if (seat.slot == 0) {
      gameFull(ctx);
    } else {
      store.playerCount = static_cast<uint8_t>(seat.count);
      store.player.PlayerNo = seat.slot;
      store.player.UserName = ctx.config.userName.str();
      store.player.Alias = ctx.config.userName.str();
      if (!newPlayer(ctx)) {
        outcome.saveOnExit = false;
      } else if (store.player.ShipNo == 0) {
        // He left before his ship was made: nothing of him is kept, so his next call finishes the
        // set-up instead of reporting a ship he never had as destroyed.
        store.player = PlayerRecord{};
        outcome.saveOnExit = false;
      }
    }
  }

  if (ansiOk && visitGoesOn(ctx) && store.player.ShipNo == 0) replaceLostShip(diedRecently, ctx);
  if (ansiOk && visitGoesOn(ctx)) musicQuestion(ctx);
  return outcome;
}

}  // namespace vt
