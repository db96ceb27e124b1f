#include "worldgen/reset.h"

#include "store/object_store.h"
#include "worldgen/universe_files.h"

namespace vt::worldgen {

std::vector<std::string> playedStateFiles() {
  std::vector<std::string> names{
      "Player.dta", "Player.cnt",    // players
      "Vt4471.Aly",                  // alliances
      "Vt4471.Nws", "Vt4471.Tmp",    // news and the scratch file of news and hall of fame
      "Player.Msg", "Player.Tmp",    // player messages
      "JustDied.Usr",                // who died last
      "Pllist.Dta",                  // shipyard list
  };
  // Messages left at objects name record numbers of the old universe.
  for (int k = 1; k <= 7; ++k) names.push_back(kindFileName(static_cast<ObjectKind>(k), "Msg"));
  return names;
}

Status clearPlayedState() {
  for (const std::string& name : playedStateFiles())
    if (Status s = removeAllCaseVariants(name); !s) return s;
  return {};
}

}  // namespace vt::worldgen
