/*
 * Moves whole credits between three balances: on board, personal and alliance. creditsExchange
 * draws the balances anew on each turn, asks for an amount and calls one of four transfers through
 * a function pointer. The transfers cap or refuse the amount and pass on a signed value: for
 * moveWithShip a positive one goes into the personal account, for treasuryMove into the treasury.
 * Each answers with an ExchangeResult, and one with neither money moved nor a refusal brings the
 * screen back without a report.
 */
#include "economy/credits_exchange.h"

#include <algorithm>
#include <cmath>

#include "console/menu_entry.h"
#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/pause.h"
#include "store/alliance_file.h"
#include "store/money_moves.h"
#include "store/store_state.h"

namespace vt {

namespace {
constexpr const char* kNotRecorded = "The Exchange Could Not Record That Transfer. Nothing Was Moved.";

bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

uint16_t& shipCredits() { return storeState().ship.item(ItemKind::Credits); }
double account() { return storeState().player.Credits; }
int slot() { return storeState().player.PlayerNo; }
double whole(double amount) { return static_cast<double>(roundHalfAway(amount)); }

// The account changes first (in the file and the run together); the ship follows only when it did.
ExchangeResult moveWithShip(double toAccount) {
  // A failed commit returns before the ship is touched, so the credits on board stay as they were.
  if (!commitCreditsNow(slot(), toAccount).ok()) return {0.0, kNotRecorded};
  uint16_t& onBoard = shipCredits();
  // The sign turns round for the ship: with 500 on board, toAccount 200 leaves 300 and toAccount
  // -200 gives 700. The clamp holds the result to 0 to 64,000, which fits the 16-bit field.
  onBoard = static_cast<uint16_t>(std::clamp<double>(onBoard - toAccount, 0, kShipCreditsLimit));
  saveCurrentShip();
  return {std::fabs(toAccount), {}};
}

// A positive amount deposits, a negative one withdraws. The amount reported is the one
// moveTreasuryMoney says it moved, not the one asked for.
ExchangeResult treasuryMove(double amount) {
  PlayerRecord& player = storeState().player;
  TreasuryMove move = moveTreasuryMoney(slot(), player.Alliance, amount);
  switch (move.outcome) {
    case TreasuryMove::Outcome::Moved:
      return {std::fabs(move.moved), {}};
    case TreasuryMove::Outcome::NotMember:
      // Removed by the chief on another node meanwhile.
      player.Alliance = 0;
      // With the alliance number cleared, the next screen leaves out the two alliance entries and
      // no longer accepts their keys.
      return {0.0, "You Are No Longer a Member of That Alliance."};
    case TreasuryMove::Outcome::Empty:
      return {0.0, amount < 0 ? "The Alliance Account Is Empty." : "Your Personal Account Is Empty."};
    case TreasuryMove::Outcome::Failed:
      break;
  }
  return {0.0, kNotRecorded};
}

void drawExchange(bool member, DoorContext& ctx) {
  clearAndTitle(ctx);
  gotoXY(1, 3, ctx);
  setColour(11, 0, ctx);
  writeLine("     Welcome to the Galactic Credits Exchange.", ctx);
  writeLine("\x1b[0;1;34m" + std::string(50, '\xcd'), ctx);
  writeText("\x1b[0;1;37m Your Ship Has ", ctx);
  writeText("\x1b[32m" + formatThousands(shipCredits()), ctx);
  writeLine("\x1b[33m Credits On Board.", ctx);
  writeText("\x1b[0;1;37m Your Personal Account Contains ", ctx);
  writeText("\x1b[32m" + formatThousands(account()), ctx);
  writeLine("\x1b[33m Credits.", ctx);
  if (member) {
    writeText("\x1b[0;1;37m Your Alliance Account Contains ", ctx);
    writeText("\x1b[32m" + formatThousands(allianceTreasury(storeState().player.Alliance)), ctx);
    writeLine("\x1b[33m Credits.", ctx);
  }
  writeLine("", ctx);
  auto entry = [&](const char* key, const char* label, int colour) {
    menuEntry(key, label, colour, ctx);
    writeLine("", ctx);
  };
  entry("F", "Transfer Funds FROM Ship ", 7);
  entry("T", "ransfer Funds TO Ship    ", 7);
  if (member) {
    entry("D", "eposit into Alliance Account", 7);
    entry("W", "ithDraw From Alliance Account", 7);
  }
  entry("X", "Exit             ", 12);
  writeText("\x1b[36mSelection ?", ctx);
}

// Asks for an amount up to `maximum` after the transfer's prompt.
double askAmount(const std::string& prompt, double maximum, DoorContext& ctx) {
  writeLine("\x1b[0;1;37m", ctx);
  writeText(prompt + " How Much? (M=Max) [0 - " + intText(static_cast<long long>(maximum), 0) + "] ", ctx);
  return whole(readAmount(maximum, ctx));
}

void reportTransfer(const ExchangeResult& r, DoorContext& ctx) {
  writeLine("", ctx);
  if (r.moved > 0) {
    writeLine(formatThousands(r.moved) + " Credits Transferred.", ctx);
  } else {
    writeLine("\x1b[0;1;31m" + r.refusal, ctx);
  }
  pauseMs(1000);  // seen for the second before the screen is drawn again
}
}  // namespace

// With 1,500.75 in the account and 62,000 on board, the smaller of 1,500.75 and 2,000 is floored
// to 1,500. A ship already above the limit makes the room negative, and the outer max turns that
// into 0.
double maxToShip() {
  return std::max(0.0, std::floor(std::min(account(), static_cast<double>(kShipCreditsLimit - shipCredits()))));
}

double maxToAlliance() { return std::max(0.0, std::floor(account())); }

// The limit itself is refused: an account of 1,999,999,900 takes 99 more credits but not 100.
ExchangeResult fromShip(double amount) {
  double q = std::min(whole(amount), static_cast<double>(shipCredits()));
  if (q <= 0) return {};
  // The account refuses to reach the limit; the credits then stay on board instead of vanishing.
  if (account() + q >= kAccountLimit) return {0.0, "Your Personal Account Cannot Hold That Much."};
  return moveWithShip(q);
}

// Rounding comes before the cap: 10.5 becomes 11, but with 10.5 in the account maxToShip brings it
// back to 10.
ExchangeResult toShip(double amount) {
  double q = std::min(whole(amount), maxToShip());
  if (q <= 0) return {};
  return moveWithShip(-q);
}

ExchangeResult depositToAlliance(double amount) {
  double q = std::min(whole(amount), maxToAlliance());
  if (q <= 0) return {};
  return treasuryMove(q);
}

// The amount is not capped by the treasury here: other members can change that balance after the
// prompt, so moveTreasuryMoney settles what can be taken. The account limit is tested against the
// full amount asked for.
ExchangeResult withdrawFromAlliance(double amount) {
  double q = whole(amount);
  if (q <= 0) return {};
  if (account() + q >= kAccountLimit) return {0.0, "Your Personal Account Cannot Hold That Much."};
  return treasuryMove(-q);
}

void creditsExchange(DoorContext& ctx) {
  while (visitGoesOn(ctx)) {
    const bool member = storeState().player.Alliance > 0;
    drawExchange(member, ctx);
    // D and W are accepted from members alone, which also keeps the treasury prompt from running
    // with alliance number 0.
    uint8_t key = readChoice(keySet(member ? "\rFTXDW" : "\rFTX"), ctx);
    if (!visitGoesOn(ctx)) return;
    double q = 0;
    // Each case that goes on to the call below sets this; Enter and X return through the default.
    ExchangeResult (*transfer)(double) = nullptr;
    switch (key) {
      case 'F':
        q = askAmount("Transfer FROM Ship", shipCredits(), ctx);
        transfer = fromShip;
        break;
      case 'T':
        q = askAmount("Transfer TO Ship", maxToShip(), ctx);
        transfer = toShip;
        break;
      case 'D':
        q = askAmount("Transfer TO Alliance Account", maxToAlliance(), ctx);
        transfer = depositToAlliance;
        break;
      case 'W':
        q = askAmount("Transfer FROM Alliance Account",
                      std::max(0.0, std::floor(allianceTreasury(storeState().player.Alliance))), ctx);
        transfer = withdrawFromAlliance;
        break;
      default:
        return;
    }
    // A caller who drops in the middle of typing an amount has not asked for it.
    if (!visitGoesOn(ctx)) return;
    ExchangeResult r = transfer(q);
    if (r.moved > 0 || !r.refusal.empty()) reportTransfer(r, ctx);
  }
}

}  // namespace vt
