/*
 * Runs a visit from login to quitting as one loop around a single-key menu. Each pass gives the
 * tax inspector a chance, settles a new day if the date has changed, shows the title and acts on
 * one key. The steps share the current player in storeState() and the hangUp flag in the context.
 * Any step may end the visit, so visitGoesOn is asked again between them.
 */
#include "shell/main_menu.h"

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "economy/credits_exchange.h"
#include "economy/shipyard.h"
#include "economy/daily_arrival.h"
#include "platform/env.h"
#include "reports/reports.h"
#include "store/player_messages.h"
#include "shell/name_prompts.h"
#include "door/wait_hooks.h"
#include "shell/visit_hooks.h"
#include "ship/computer_menu.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "ship/weapons_menu.h"
#include "shell/ship_loop.h"
#include "shell/title_screen.h"
#include "store/news.h"
#include "store/state_files.h"
#include "store/store_state.h"
#include "platform/pause.h"

namespace vt {

namespace {
bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }
double envDraw() { return env().randomReal(); }
}  // namespace

std::optional<double> taxFine(double credits, double (*draw)()) {
  // The draw is skipped above 10^9. Otherwise it must exceed 0.985, about 1.5 percent of calls:
  // 0.99 fines 500 credits by 50, while exactly 0.985 fines nothing.
  bool fined = credits > 1e9 || draw() * 1000.0 > 985.0;
  if (!fined) return std::nullopt;
  return credits / 10.0;
}

// Called on every pass of the menu loop, so a long visit runs the risk many times.
void taxInspector(DoorContext& ctx) {
  PlayerRecord& player = storeState().player;
  std::optional<double> caught = taxFine(player.Credits, envDraw);
  if (!caught) return;
  const double fine = *caught;
  writeLine("", ctx);
  writeLine("", ctx);
  writeLine("Officer O'Mally of the Galactic I.R.S. Has caught up with YOU!!!", ctx);
  playTune("\x1b[MFT64L32O3CDAP32CDAP32CDAP1\x0e", ctx);
  pauseMs(200);
  writeLine("\x1b[0;1;31mYou're  BUSTED!!!!", ctx);
  writeLine("\x1b[33m", ctx);
  writeText("The Galactic I.R.S Fines You ", ctx);
  writeText("\x1b[32m $" + formatThousands(fine), ctx);
  writeLine("\x1b[33m For Non-Payment of TAXES.... ", ctx);
  player.Credits -= fine;
  pressEnter(15, ctx);
}

void firstVisitOfDay(DoorContext& ctx) {
  PlayerRecord& player = storeState().player;
  std::string today = dateText();
  // The loop asks on each pass, so a visit that runs past midnight gets its new day too.
  if (player.LastPlayed == today) return;
  resetShipyardStock();
  // Stamped before the arrival, so later passes return early even if the arrival is cut short.
  player.LastPlayed = today;
  player.LossCode = 0;
  dailyArrival(ctx);
  if (!visitGoesOn(ctx)) return;
  showPlayerMessages(storeState().player.PlayerNo, ctx);
  writeLine("", ctx);
  writeLine("\x1b[0;1;37m", ctx);
  writeLine("\x1b[14C Vantra Daily Log....", ctx);
  if (visitGoesOn(ctx)) showNews(1, ctx);
  pressEnter(15, ctx);
}

bool handleMainMenuKey(uint8_t key, DoorContext& ctx) {
  switch (key) {
    case 'B': shipCommandLoop(ctx); break;
    case 'A': askAlias("What Will Your New Alias Be ?  [20 chars] ", ctx); break;
    case 'N':
      clearScreen(ctx);
      writeLine("", ctx);
      setColour(15, 0, ctx);
      writeLine("Vantra Daily Log....", ctx);
      showNews(3, ctx);
      pressEnter(15, ctx);
      break;
    case 'H': showHallOfFame(ctx); break;
    case 'S': askShipName(ctx); break;
    case 'I': showInstructions(ctx); break;
    case 'R': showRankings(ctx); break;
    case 'G': shipyard(ctx); break;
    case 'T': showAlliances(ctx); break;
    case 'P': showPlayerInfo(ctx); break;
    case 'C': creditsExchange(ctx); break;
    case 'U': ctx.ansiSound = !ctx.ansiSound; break;
    case 'Q': return false;
    // Unknown keys do nothing and keep the menu running.
    default: break;
  }
  return true;
}

void mainMenuLoop(DoorContext& ctx) {
  const KeySet keys = keySet(kMainMenuKeys);
  bool quit = false;
  while (!quit && visitGoesOn(ctx)) {
    taxInspector(ctx);
    firstVisitOfDay(ctx);
    if (visitGoesOn(ctx)) showTitle(ctx);
    setColour(15, 0, ctx);
    writeText("\n Selection? =>", ctx);
    uint8_t key = readChoice(keys, ctx);
    // A chat request takes the place of the key, which is then dropped; the next pass shows the
    // menu again. A key that comes back after the link is lost is ignored as well.
    if (ctx.chatRequested) {
      runChat(ctx);
    } else if (visitGoesOn(ctx)) {
      quit = !handleMainMenuKey(key, ctx);
    }
    if (ctx.hangUp) {
      setColour(15, 0, ctx);
      clearScreen(ctx);
    }
  }
  redrawStatusLine(ctx);
}

LoginOutcome mainMenuRoutine(bool diedRecently, DoorContext& ctx) {
  // A refused login sets hangUp, so the loop body never runs and the outcome is returned as the
  // login left it.
  LoginOutcome outcome = runLogin(diedRecently, ctx);
  mainMenuLoop(ctx);
  return outcome;
}

}  // namespace vt
