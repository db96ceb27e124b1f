// The universe Worldgen writes: its files, its invariants on several seeds, its balance for a newcomer,
// and its repeatability from a seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "support/test_env.h"
#include "universe_invariants.h"
#include "worldgen/census.h"
#include "worldgen/command.h"
#include "worldgen/universe_reader.h"
#include "worldgen/universe_files.h"

namespace vt::worldgen {
namespace {

// Runs Worldgen inside the test process with its output caught in memory, and returns its exit
// code. The seed is given explicitly, so none is drawn at random. Each test sets up its TestEnv
// before the call and reads the files through it.
int makeUniverse(uint64_t seed, std::string* errors = nullptr) {
  Options o;
  o.seed = seed;
  o.sysopName = "Pat Sysop";
  std::ostringstream out, err;
  int rc = runWorldgen(o, out, err);
  if (errors) *errors = err.str();
  return rc;
}

class UniverseOnSeeds : public ::testing::TestWithParam<uint64_t> {};

TEST_P(UniverseOnSeeds, FilesAndInvariantsHold) {
  testing::TestEnv t;
  std::string err;
  // An assertion rather than an expectation, because everything below reads the files this run
  // should have written.
  ASSERT_EQ(makeUniverse(GetParam(), &err), kExitOk) << err;

  // 100 galaxies of 50 sectors with 48 cells make 240,000 cells, which comes to 5 bytes for each.
  EXPECT_EQ(std::filesystem::file_size(t.path("Galaxy.dta")), 1'200'000u);
  EXPECT_FALSE(t.exists(kStagingDir));
  Universe u;
  ASSERT_TRUE(readUniverse(&u).ok());
  for (int k = 1; k <= 7; ++k) {
    std::string base(kindName(static_cast<ObjectKind>(k)));
    std::size_t n = u.count(static_cast<ObjectKind>(k));
    EXPECT_EQ(t.readFile(base + ".ndx"), std::to_string(n) + "\r\n") << base;
    // The size must be an exact multiple of the record length, 83 bytes for kinds 1 to 4 and 6 for
    // kinds 5 to 7. Ten ports, for example, make 830 bytes, with no room for a header.
    EXPECT_EQ(std::filesystem::file_size(t.path(base + ".dta")), n * (k <= 4 ? 83u : 6u)) << base;
    EXPECT_FALSE(t.exists(base + ".del")) << base;
  }
  std::string names = t.readFile("Galaxies.dta");
  // One line more than the 100 galaxy names. Equal counts of CR and LF go with lines that end in
  // both.
  EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 101);
  EXPECT_EQ(std::count(names.begin(), names.end(), '\r'), 101);
  EXPECT_NE(u.headerLine.find("seed " + std::to_string(GetParam())), std::string::npos);

  std::vector<std::string> problems = testing::universeProblems(u);
  // Each problem becomes a failure of its own, so one run shows the whole list.
  for (const std::string& p : problems) ADD_FAILURE() << p;

  // Every galaxy holds objects of all six races and of nobody.
  for (int g = 1; g <= kGalaxies; ++g) {
    std::set<int> owners;
    for (const MapCell& c : u.galaxies[g - 1])
      if (toInt(c.Kind) >= 1 && toInt(c.Kind) <= 4) owners.insert(c.Owner);
    // Owners 0 down to -6 are seven values, and each must occur on a ship, port, starbase or
    // planet of the galaxy. Devices do not count towards this.
    for (int o = 0; o >= -6; --o) EXPECT_TRUE(owners.count(o)) << "galaxy " << g << " owner " << o;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, UniverseOnSeeds, ::testing::Values(1u, 2u, 77u, 4471u, 123456789u));

// Where new players start (galaxies 1-50, sectors 1-45) nothing hunts them down at once, and trade and
// an unclaimed planet are never far.
TEST(UniverseBalance, HomeSpaceIsSafeAndRich) {
  testing::TestEnv t;
  ASSERT_EQ(makeUniverse(99), kExitOk);
  Universe u;
  ASSERT_TRUE(readUniverse(&u).ok());
  // Unclaimed planets there can be taken with the new ship's 250 or more storm troopers.
  for (int g = 1; g <= kHomeGalaxies; ++g)
    for (int s = 1; s <= kHomeSectors; ++s)
      for (int c = 1; c <= kCellsPerSector; ++c) {
        const MapCell& m = u.cell(g, s, c);
        EXPECT_NE(m.Kind, ObjectKind::Seeker);
        // At most 150 guards leaves a new ship with 250 troopers a margin of 100.
        if (m.Kind == ObjectKind::Planet && m.Owner == owner::kUnknown)
          EXPECT_LE(u.objects[toInt(ObjectKind::Planet)][m.RecordNo - 1].item(ItemKind::Guards), 150);
      }
  Census census = takeCensus(u);
  // These figures are shares of sectors: fewer than one home sector in 20 may hold a warship,
  // while in deep space more than 15 in 100 must.
  EXPECT_LT(census.home.withWarship, 0.05);
  EXPECT_GT(census.deep.withWarship, 0.15);
  EXPECT_GT(census.home.withTrade, 0.35);
  EXPECT_GT(census.home.withWildPlanet, 0.10);
}

TEST(UniverseSeed, SameSeedSameFilesOtherSeedOtherUniverse) {
  // Declared outside the blocks so that the first run's contents outlive its TestEnv, which is
  // gone before the second one is made.
  std::map<std::string, std::string> first;
  {
    testing::TestEnv t;
    ASSERT_EQ(makeUniverse(4471), kExitOk);
    for (const std::string& name : universeFileNames()) first[name] = t.readFile(name);
  }
  {
    testing::TestEnv t;
    ASSERT_EQ(makeUniverse(4471), kExitOk);
    for (const std::string& name : universeFileNames()) EXPECT_EQ(t.readFile(name), first[name]) << name;
  }
  testing::TestEnv t;
  ASSERT_EQ(makeUniverse(4472), kExitOk);
  // The neighbouring seed must change both the map and the galaxy names.
  EXPECT_NE(t.readFile("Galaxy.dta"), first["Galaxy.dta"]);
  EXPECT_NE(t.readFile("Galaxies.dta"), first["Galaxies.dta"]);
}

}  // namespace
}  // namespace vt::worldgen
