// The Galactic Credits Exchange: moves money between the credits on board the ship (held to 64,000),
// the player's personal account and his alliance's treasury. Reached from the main menu and from the
// transporter.
//
// Every transfer reaches the files as it is made (store/money_moves.h): a caller who hangs up or a node
// that dies right after a transfer leaves ship, account and treasury agreeing, and two members moving
// money through one treasury at once neither create nor lose a credit.
#pragma once

#include <string>

#include "door/door_context.h"

namespace vt {

// The exchange screen loop; returns when the player leaves or the caller is gone.
void creditsExchange(DoorContext& ctx);

// ---- The transfers, each complete or not made; the text is what the caller is told on failure ----
struct ExchangeResult {
  double moved = 0.0;   // credits transferred (0: nothing changed)
  std::string refusal;  // why nothing changed, when it is not simply a zero amount
};
constexpr double kAccountLimit = 2000000000.0;
constexpr int kShipCreditsLimit = 64000;

// Ship -> account ("F") and account -> ship ("T").
ExchangeResult fromShip(double amount);
ExchangeResult toShip(double amount);
// Account -> treasury ("D") and treasury -> account ("W").
ExchangeResult depositToAlliance(double amount);
ExchangeResult withdrawFromAlliance(double amount);

// The largest amounts the prompts offer.
double maxToShip();
double maxToAlliance();

}  // namespace vt
