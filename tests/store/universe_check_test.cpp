// A universe the door may play on, and the damaged or half-made ones it refuses.
#include <gtest/gtest.h>

#include <string>

#include "store/galaxy_map.h"
#include "store/player_record.h"
#include "store/universe_check.h"
#include "support/test_env.h"

namespace vt {
namespace {

TEST(UniverseCheck, RefusesWhatIsMissingOrCutShort) {
  struct Case {
    const char* name;
    const char* file;      // the file changed from a whole universe
    long size;             // its new size; -1 removes it
    const char* inReason;  // "" when the universe passes
  } cases[] = {
      {"whole", "", 0, ""},
      {"noMap", "Galaxy.dta", -1, "Galaxy.dta is missing"},
      {"mapCutShort", "Galaxy.dta", 1199995, "Galaxy.dta has 1199995 bytes"},
      {"mapTooLong", "Galaxy.dta", 1200083, "Galaxy.dta has 1200083 bytes"},
      {"noPorts", "Port.dta", -1, "Port.dta is missing"},
      {"noPlayersYet", "Player.dta", -1, ""},
      {"playerFileMakingCutShort", "Player.dta", 0, ""},
      {"playerFileCut", "Player.dta", 9299, "Player.dta has 9299 bytes"},
      {"playerFileWithTail", "Player.dta", 9304, ""},
  };
  for (const Case& c : cases) {
    testing::TestEnv env;
    env.writeFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
    for (const char* f : {"Ship.dta", "Port.dta", "Starbase.dta", "Planet.dta"}) env.writeFile(f, "");
    env.writeFile("Player.dta", std::string(kPlayerFileSize, '\0'));
    if (*c.file) {
      if (c.size < 0) env.removeFile(c.file);
      else env.writeFile(c.file, std::string(static_cast<std::size_t>(c.size), '\0'));
    }
    std::string why;
    bool playable = universeIsPlayable(&why);
    EXPECT_EQ(playable, *c.inReason == '\0') << c.name << ": " << why;
    EXPECT_NE(why.find(c.inReason), std::string::npos) << c.name << ": " << why;
  }
}

}  // namespace
}  // namespace vt
