// Several nodes sharing alliances: each process started with one of these modes acts as one caller on
// one node, on the real files, as the alliances menu and the credits exchange do, and ends its visit
// with the save every visit ends with.
//
//   alliance_nodes setup  <dir> <members> <treasury>   members 1..n in alliance 1, 100,000 each
//   alliance_nodes money  <dir> <slot> <moves> <seed>  random deposits and withdrawals
//   alliance_nodes remove <dir> <chief> <slot>         the chief removes a member
//   alliance_nodes create <dir> <slot>                 forms an alliance; prints its number
//   alliance_nodes total  <dir> <slots>                prints the accounts of slots 1..n plus the treasury
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "door/text_format.h"
#include "economy/alliances_menu.h"
#include "economy/credits_exchange.h"
#include "platform/env.h"
#include "platform/random.h"
#include "store/alliance_file.h"
#include "store/money_moves.h"
#include "store/player_file.h"
#include "store/store_state.h"

using namespace vt;

namespace {

int usage() {
  std::fprintf(stderr, "usage: alliance_nodes setup|money|remove|create|total <dir> ...\n");
  return 2;
}

int setup(int members, double treasury) {
  PlayerTable t{};
  for (int n = 1; n <= 10; ++n) {
    t[n].PlayerNo = n;
    t[n].UserName = "Node Player " + std::to_string(n);
    t[n].Alias = "Captain " + std::to_string(n);
    t[n].ShipNo = 0;
    t[n].Credits = 100000;
    t[n].Alliance = n <= members ? 1 : 0;
    t[n].LastPlayed = dateText();
  }
  std::string bytes(kPlayerFileSize, '\0');
  encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
  if (!env().replaceFile("Player.dta", bytes).ok() || !env().replaceFile("Player.cnt", "10\r\n").ok()) return 1;
  if (members > 0) {
    AllianceRecord r;
    emptyAlliance(r);
    writeAlliance(1, 1, treasury, "Shared Purse", "Purse", dateText(), r);
  }
  return 0;
}

// A visit: the caller in `slot` logs in (the table is read) and plays.
void login(int slot) {
  loadPlayers();
  StoreState& st = storeState();
  st.player = st.players[slot];
}

void logout() {
  storeCurrentPlayer();
  purgeAndSavePlayers();
}

int money(int slot, int moves, uint64_t seed) {
  login(slot);
  Random random(seed);
  long refused = 0;
  for (int i = 0; i < moves; ++i) {
    double amount = 1 + random.below(5000);
    ExchangeResult r = random.below(2) == 0 ? depositToAlliance(amount) : withdrawFromAlliance(amount);
    if (r.moved == 0) ++refused;
  }
  logout();
  std::printf("refused %ld\n", refused);
  return 0;
}

int remove(int chief, int slot) {
  login(chief);
  bool removed = false;
  uint8_t onDisk = 0;
  Status s = commitAllianceNow(slot, storeState().player.Alliance, 0, &removed, &onDisk);
  logout();
  return s.ok() && removed ? 0 : 1;
}

int create(int slot) {
  login(slot);
  AllianceClaim claim = beginAlliance();
  if (claim.number != 0) completeAlliance(claim, "Node " + std::to_string(slot), "pw");
  logout();
  std::printf("%d\n", claim.number);
  return claim.number != 0 ? 0 : 1;
}

int total(int slots) {
  login(1);
  const StoreState& st = storeState();
  double sum = 0;
  for (int n = 1; n <= slots; ++n) sum += st.players[n].Credits;
  std::printf("%.0f %.0f\n", sum, allianceTreasury(1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  std::string mode = argv[1];
  std::unique_ptr<Env> posix = newPosixEnv(argv[2]);
  setEnv(posix.get());
  int a = std::atoi(argv[3]);
  if (mode == "setup" && argc >= 5) return setup(a, std::atof(argv[4]));
  if (mode == "money" && argc >= 6) return money(a, std::atoi(argv[4]), std::strtoull(argv[5], nullptr, 10));
  if (mode == "remove" && argc >= 5) return remove(a, std::atoi(argv[4]));
  if (mode == "create") return create(a);
  if (mode == "total") return total(a);
  return usage();
}
