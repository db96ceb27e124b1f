// One node hammering the shared text files and the alliance file, for the several-node tests:
//   store_files_stress <game dir> <mode> <node id> <count>
// Modes: news (append lines, trimming between them), hof (add hall-of-fame entries), msg (send messages
// to player 1 and collect them), alliance (deposit 1 credit into alliance 1 each time, claim a number).
// What the node consumed or was given is printed on standard output, one item per line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/alliance_file.h"
#include "store/hall_of_fame.h"
#include "store/news.h"
#include "store/player_messages.h"
#include "tests/support/news_stress_check.h"
#include "tests/support/quiet_screen.h"

namespace {

void collect() {
  vt::MessageBuffer buffer;
  vt::collectPlayerMessages(1, buffer);
  for (const auto& slot : buffer)
    if (!slot.Text.empty()) std::printf("%s\n", slot.Text.str().substr(10).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <game dir> news|hof|msg|alliance <node id> <count>\n", argv[0]);
    return 2;
  }
  auto env = vt::newPosixEnv(argv[1]);
  vt::setEnv(env.get());
  std::string mode = argv[2];
  int id = std::atoi(argv[3]);
  int count = std::atoi(argv[4]);
  vt::testing::QuietScreen screen;
  vt::NewsNames names = vt::testing::plainNewsNames();
  for (int i = 1; i <= count; ++i) {
    if (mode == "news") {
      vt::appendNews(id, i, 5, 4, 1);
      if (i % 10 == 0) {
        // A stale line from an earlier week makes every showing rewrite the file.
        vt::appendTextLines("Vt4471.Nws", {vt::testing::staleNewsLine()});
        vt::showNewsOn(1, names, screen);
      }
    } else if (mode == "hof") {
      std::printf("%d\n", vt::appendHallOfFame("Node" + std::to_string(id) + "-" + std::to_string(i), "A", 1.0));
    } else if (mode == "msg") {
      vt::sendPlayerMessage(id, 1, "from" + std::to_string(id) + "-" + std::to_string(i));
      if (i % 5 == 0) collect();
    } else if (mode == "alliance") {
      vt::AllianceRecord r;
      vt::readAlliance(1, r);
      vt::writeAlliance(1, r.Chief, r.Treasury + 1.0, "", "", "", r);
      if (i == 1) std::printf("claim %d\n", vt::claimAllianceNoAmong(static_cast<uint8_t>(id), {}));
    } else {
      return 2;
    }
  }
  if (mode == "msg") collect();
  std::fflush(stdout);
  return 0;
}
