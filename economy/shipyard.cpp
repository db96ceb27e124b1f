/*
 * Sells ship classes and equipment from the shipyard list. Drawing the screen is more than
 * display: it stores a price in the lines it shows and may sell out accessories, and buyLine later
 * charges and checks what the list holds. The drawing therefore has to come before the first
 * purchase. A purchase then goes through stock, credits, payment and fitting in that order, and
 * the loop reports the outcome and asks again until the player quits or the link is lost.
 */
#include "economy/shipyard.h"

#include <algorithm>
#include <string>

#include "console/ship_screen.h"
#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "store/game_tables.h"
#include "store/money_moves.h"
#include "store/state_files.h"
#include "store/store_state.h"

namespace vt {

namespace {
// 0 stands for "not drawn yet", which is why the draw in shipyardMarkup starts at 1.
int g_markup = 0;

constexpr int kFirstAccessoryLine = 7;
constexpr int kLastGradeLine = 9;
constexpr int kItemOffset = 9;  // line n sells item n + 9

bool visitGoesOn(DoorContext& ctx) { return !ctx.hangUp && linkCarrier(ctx); }

// The markup is a percentage on top: a base of 1000 at m = 15 gives 1150.
double marked(double base, int m) { return base * m / 100.0 + base; }

int itemOfLine(int line) { return line + kItemOffset; }

void drawShipLines(DoorContext& ctx) {
  const ObjectRecord& ship = storeState().ship;
  const int m = shipyardMarkup();
  for (int n = 1; n <= 6; ++n) {
    if (n == ship.Class) continue;
    double price = shipClassPrice(n, m);
    // Stored for buyLine, which takes the price from the list and does not work it out again.
    shipyardLine(n).Price = price;
    setColour(15, 0, ctx);
    writeText(intText(n, 2) + ".  ", ctx);
    setColour(n + 8, 0, ctx);
    std::string name = std::string(shipClassName(n)) + (n <= 3 ? " Class Cruiser" : " Class Star Cruiser");
    writeText(padRight(name, 30), ctx);
    setColour(7, 0, ctx);
    writeText("   ....   ", ctx);
    setColour(10, 0, ctx);
    writeLine("$" + formatThousands(price), ctx);
  }
}

// The accessory lines; each display may sell out an available line for the rest of the day.
void drawAccessoryLines(DoorContext& ctx) {
  const ObjectRecord& ship = storeState().ship;
  const int m = shipyardMarkup();
  for (int n = kFirstAccessoryLine; n <= kShipyardLines; ++n) {
    const int item = itemOfLine(n);
    setColour(15, 0, ctx);
    writeText(intText(n, 2) + ".  ", ctx);
    const bool graded = n <= kLastGradeLine;
    if (graded) {
      writeText("Class " + std::to_string(offeredGrade(ship.Items[item], ship.Class)) + " ", ctx);
      setColour(itemColour(item), 0, ctx);
      writeText(padRight(itemName(item), 22), ctx);
    } else {
      setColour(itemColour(item), 0, ctx);
      writeText(padRight(itemName(item), 30), ctx);
    }
    setColour(7, 0, ctx);
    writeText("   ....   ", ctx);
    setColour(10, 0, ctx);
    ShipyardLine& line = shipyardLine(n);
    line.Price = accessoryPrice(n, ship, m);
    // Rolled at each display for a line still in stock: 3 draws in 50 sell out a graded line, 3 in
    // 20 another one. A line at 0 is not rolled again, so redrawing cannot bring it back.
    if (line.Available == 1) line.Available = env().random(graded ? 50 : 20) >= 3 ? 1 : 0;
    if (line.Available == 1) {
      writeLine("$" + formatThousands(line.Price), ctx);
    } else {
      setColour(7, 0, ctx);
      writeLine("Not Available Today", ctx);
    }
  }
}

void drawShipyard(DoorContext& ctx) {
  clearAndTitle(ctx);
  gotoXY(1, 3, ctx);
  setColour(14, 0, ctx);
  writeLine("                    Welcome to the Galactic ShipYard.", ctx);
  writeLine("\x1b[0;1;31m" + std::string(69, '\xcd'), ctx);
  setColour(15, 8, ctx);
  writeText("New Ships....", ctx);
  setColour(11, 0, ctx);
  writeLine(" (Engines, Phasors and Transporter Not Included.)", ctx);
  drawShipLines(ctx);
  setColour(15, 8, ctx);
  writeLine("", ctx);
  writeText("Accessories....", ctx);
  setColour(11, 0, ctx);
  writeLine("                              Price", ctx);
  drawAccessoryLines(ctx);
}

void clearPromptRow(DoorContext& ctx) {
  gotoXY(1, 23, ctx);
  writeText(" ", ctx);
  clearLine(ctx);
  writeText("\r", ctx);
}
}  // namespace

int shipyardMarkup() {
  if (g_markup == 0) g_markup = static_cast<int>(env().random(20)) + 1;
  return g_markup;
}
void resetShipyardMarkup() { g_markup = 0; }
// Passing 0 has the effect of a reset: the next shipyardMarkup call draws a new value.
void setShipyardMarkup(int markup) { g_markup = markup; }

// The price climbs steeply with the class. Class 2 at m = 10: 700 * 4 = 2800, with markup 3080,
// times 2 * 3 is 18480, times 5 is 92400.
double shipClassPrice(int n, int m) {
  double p = 700.0 * n * n;
  p = p * m / 100.0 + p;
  p = n * (n + 1) * p;
  return 5 * p;
}

// One grade above what the ship has, but no more than two above its class and never above 9. A
// strength class of 4 on a Class 3 ship is offered 5; a strength class of 3 on a Class 1 ship is
// held at 3.
int offeredGrade(uint16_t count, int shipClass) { return std::min({strengthClass(count) + 1, shipClass + 2, 9}); }

double accessoryPrice(int line, const ObjectRecord& ship, int m) {
  const int item = itemOfLine(line);
  double price = marked(itemBasePrice(item), m);
  // A grade multiplies the marked-up price: base 1000 at m = 10 and grade 3 costs 3300. Lines sold
  // by the piece keep the single price.
  if (line <= kLastGradeLine) price *= offeredGrade(ship.Items[item], ship.Class);
  return price;
}

// Changes the ship only and takes no money; buyLine does that first. The line must be at least 1,
// as a lower number would reach the grade branch.
void applyPurchase(int line, ObjectRecord& ship) {
  if (line >= 1 && line <= 6) {
    ship.Class = static_cast<uint8_t>(line);
    ship.Strength = shipClassStrength(line);
  } else if (line <= kLastGradeLine) {
    const int item = itemOfLine(line);
    // The count is replaced, not added to, and the grade is worked out from the old count before
    // it is overwritten: grade 4 sets 3960.
    ship.Items[item] = static_cast<uint16_t>(990 * offeredGrade(ship.Items[item], ship.Class));
  } else if (line <= kShipyardLines) {
    const int item = itemOfLine(line);
    // The sum is formed as an int, so it cannot wrap before the cap: a count of 64000 stays at
    // 64000.
    ship.Items[item] = static_cast<uint16_t>(std::min(ship.Items[item] + 1, 64000));
  }
}

SaleOutcome buyLine(int line) {
  const ShipyardLine& offer = shipyardLine(line);
  StoreState& st = storeState();
  if (offer.Available == 0) return SaleOutcome::OutOfStock;
  // A price equal to the credits still passes and leaves the player with nothing.
  if (offer.Price > st.player.Credits) return SaleOutcome::TooDear;
  // Paid in the file and the run first; the ship is fitted only once the payment stands.
  if (!commitCreditsNow(st.player.PlayerNo, -offer.Price).ok()) return SaleOutcome::NotRecorded;
  applyPurchase(line, st.ship);
  // The payment is already in the file, so the fitted ship is saved at once too.
  saveCurrentShip();
  return SaleOutcome::Sold;
}

void shipyard(DoorContext& ctx) {
  if (!visitGoesOn(ctx)) return;
  drawShipyard(ctx);
  int n = 0;
  do {
    clearPromptRow(ctx);
    setColour(15, 0, ctx);
    writeText("You Have " + formatThousands(storeState().player.Credits) + " Credits...", ctx);
    writeText("\x1b[33m Buy Which Item ## ? [Enter=Quit] ", ctx);
    // An empty or zero answer falls below 1 and ends the visit further down, as does a number past
    // the last line; 14.4 counts as 14.
    n = static_cast<int>(roundHalfAway(readAmount(99, ctx)));
    if (!visitGoesOn(ctx)) return;  // a purchase is only made on a completed answer
    clearPromptRow(ctx);
    if (n < 1 || n > kShipyardLines) break;
    switch (buyLine(n)) {
      case SaleOutcome::OutOfStock: writeText("\x1b[0;1;31mNice Try.....But We're Out of Those.  ", ctx); break;
      case SaleOutcome::TooDear: writeText("\x1b[0;1;31mYou Don't Have enough Credits For that !!    ", ctx); break;
      case SaleOutcome::Sold: writeText("\x1b[33mSOLD !!     ", ctx); break;
      case SaleOutcome::NotRecorded: writeText("\x1b[0;1;31mThe Sale Could Not Be Recorded. Nothing Was Sold.  ", ctx); break;
    }
    // Holds the message until the player answers, because the next pass clears the same row.
    pressEnter(15, ctx);
  } while (visitGoesOn(ctx));
}

}  // namespace vt
