/*
 * Checks the ship's movement arithmetic without a screen or a universe file. A key and a cell go
 * through planMove, which gives a target, a sector change and a rule; resolveMove then settles
 * that plan against the occupied cells, which it reaches only through two callbacks. The last
 * tests cover what follows a sector change: sectorWrap brings a galaxy and sector pair back into
 * range, and steer picks the next heading towards a destination.
 */
#include <gtest/gtest.h>

#include <set>

#include "ship/console_geometry.h"
#include "ship/geography.h"

namespace vt {
namespace {

// Stands in for one sector's map; an empty set is an empty sector.
struct Sector {
  std::set<int> taken;
  bool occupied(int c) const { return taken.count(c) > 0; }
  // Tries the start cell first and goes from 48 back to 1. The 96 steps are two full laps, so in a
  // full sector the search ends on the start cell, still occupied.
  int findFree(int start) const {
    int c = start;
    for (int n = 0; n < 96 && occupied(c); ++n) c = c == 48 ? 1 : c + 1;
    return c;
  }
};

// The EXPECT form is needed because gtest's ASSERT macros return nothing and this function has a
// result.
MoveResult move(char key, int cell, const Sector& s, MovePlan* planOut = nullptr) {
  MovePlan plan;
  EXPECT_TRUE(planMove(key, cell, &plan));
  if (planOut) *planOut = plan;
  return resolveMove(plan, cell, [&](int c) { return s.occupied(c); }, [&](int c) { return s.findFree(c); });
}

TEST(MoveTable, EveryKeyFromEveryCellLandsOnTheGrid) {
  for (char key : std::string("12346789")) {
    for (int cell = 1; cell <= 48; ++cell) {
      MovePlan p;
      ASSERT_TRUE(planMove(key, cell, &p)) << key << " " << cell;
      EXPECT_TRUE(validCell(p.target)) << key << " from " << cell << " -> " << p.target;
      // Sideways moves change the sector by 1 and vertical ones by 10, never both at once: '7'
      // from cell 1 gives -1, not -11.
      EXPECT_TRUE(p.sectorChange == 0 || p.sectorChange == 1 || p.sectorChange == -1 ||
                  p.sectorChange == 10 || p.sectorChange == -10);
      // A move that stays inside the sector goes to the neighbouring cell of the screen grid.
      if (p.sectorChange == 0) {
        // Cells count from 1 in rows of 12, hence the minus one. Key '9' from 20 to 9 gives dx 1
        // and dy -1; a wrong step from 12 to 13 would give dx -11 and fail.
        const int dx = (p.target - 1) % 12 - (cell - 1) % 12, dy = (p.target - 1) / 12 - (cell - 1) / 12;
        EXPECT_LE(std::abs(dx), 1);
        EXPECT_LE(std::abs(dy), 1);
      }
    }
  }
}

TEST(MoveTable, RejectsOtherKeysAndCellsOffTheGrid) {
  MovePlan p;
  EXPECT_FALSE(planMove('5', 10, &p));
  EXPECT_FALSE(planMove('X', 10, &p));
  EXPECT_FALSE(planMove('6', 0, &p));
  EXPECT_FALSE(planMove('6', 49, &p));
  EXPECT_FALSE(planMove('8', -3, &p));
}

TEST(MoveTable, Rows) {
  struct Case {
    char key;
    int cell, sectorChange, target;
    MoveRule rule;
  };
  const Case cases[] = {
      {'6', 5, 0, 6, MoveRule::Blocked},        {'6', 12, 1, 1, MoveRule::BlockedElseSlide},
      {'4', 6, 0, 5, MoveRule::Blocked},        {'4', 13, -1, 24, MoveRule::Slide},
      {'8', 20, 0, 8, MoveRule::Slide},         {'8', 24, 0, 12, MoveRule::Blocked},
      {'8', 5, -10, 41, MoveRule::BlockedElseSlide},
      {'2', 8, 0, 20, MoveRule::Slide},         {'2', 12, 0, 24, MoveRule::Blocked},
      {'2', 40, 10, 4, MoveRule::BlockedElseSlide},
      {'7', 20, 0, 7, MoveRule::Blocked},       {'7', 25, -1, 36, MoveRule::BlockedElseSlide},
      {'7', 1, -1, 12, MoveRule::BlockedElseSlide}, {'7', 5, -10, 40, MoveRule::Plain},
      {'1', 20, 0, 31, MoveRule::Blocked},      {'1', 37, -1, 48, MoveRule::BlockedElseSlide},
      {'1', 40, 10, 4, MoveRule::BlockedElseSlide},
      {'9', 20, 0, 9, MoveRule::Blocked},       {'9', 5, -10, 43, MoveRule::Plain},
      {'9', 24, -10, 13, MoveRule::BlockedElseSlide}, {'9', 12, -10, 1, MoveRule::BlockedElseSlide},
      {'3', 20, 0, 33, MoveRule::Blocked},      {'3', 24, 10, 25, MoveRule::BlockedElseSlide},
      {'3', 40, 10, 4, MoveRule::BlockedElseSlide}, {'3', 48, 10, 12, MoveRule::BlockedElseSlide},
  };
  for (const Case& c : cases) {
    MovePlan p;
    ASSERT_TRUE(planMove(c.key, c.cell, &p));
    EXPECT_EQ(p.sectorChange, c.sectorChange) << c.key << " from " << c.cell;
    EXPECT_EQ(p.target, c.target) << c.key << " from " << c.cell;
    EXPECT_EQ(p.rule, c.rule) << c.key << " from " << c.cell;
  }
}

TEST(MoveTable, RulesAgainstOccupiedCells) {
  // South from 8 into an occupied 20 slides to 21; from 12 into an occupied 24 the ship stays.
  Sector s{{20, 24}};
  MoveResult r = move('2', 8, s);
  EXPECT_EQ(r.cell, 21);
  // Under Slide the obstacle flag carries no result, even though 20 was taken.
  EXPECT_FALSE(r.obstacleTested);
  r = move('2', 12, s);
  EXPECT_EQ(r.cell, 12);
  EXPECT_TRUE(r.obstacle);
  // Blocked-else-slide tests first (obstacle raised) and then slides.
  Sector t{{1, 2}};
  r = move('6', 12, t);
  EXPECT_TRUE(r.obstacle);
  // The target is cell 1 of the next sector; 1 and 2 are taken, so the search ends at 3.
  EXPECT_EQ(r.cell, 3);
  // Plain keeps the cell number in the new sector.
  Sector u{{43}};
  r = move('9', 5, u);
  EXPECT_TRUE(r.obstacle);
  EXPECT_EQ(r.cell, 5);
  // A free target clears the flag.
  r = move('9', 5, Sector{});
  EXPECT_FALSE(r.obstacle);
  EXPECT_TRUE(r.obstacleTested);
  EXPECT_EQ(r.cell, 43);
}

TEST(MoveTable, FullSectorNeverLeavesTheGrid) {
  Sector full;
  for (int c = 1; c <= 48; ++c) full.taken.insert(c);
  // Only the range is checked, since no cell is free to land on.
  for (char key : std::string("12346789"))
    for (int cell = 1; cell <= 48; ++cell) EXPECT_TRUE(validCell(move(key, cell, full).cell));
}

TEST(SectorWrap, GalaxyChain) {
  struct Case {
    GalaxySector in, out;
  };
  // Sectors run 1 to 50 and galaxies form a ring of 100. Sector -7 becomes -7 + 50 = 43 one galaxy
  // back, and from galaxy 1 that is galaxy 100.
  const Case cases[] = {
      {{5, 11}, {5, 11}},   {{5, 51}, {6, 1}},   {{100, 51}, {1, 1}}, {{5, 0}, {4, 50}},
      {{1, 0}, {100, 50}},  {{1, -7}, {100, 43}}, {{3, -7}, {2, 43}}, {{100, 60}, {1, 10}},
      {{0, 5}, {100, 5}},   {{101, 5}, {1, 5}},
  };
  for (const Case& c : cases) {
    const GalaxySector r = sectorWrap(c.in);
    EXPECT_EQ(r, c.out) << c.in.galaxy << "/" << c.in.sector << " -> " << r.galaxy << "/" << r.sector;
  }
}

TEST(AutoPilot, Steering) {
  struct Case {
    int g, s;
    double dg, ds;
    char heading, want;
    bool arrived;
  };
  // A different galaxy is settled by plain comparison, so 100 to 1 steers north rather than round
  // the ring. Inside a galaxy a gap of 40 goes vertically, but a gap of exactly ten, 15 to 5,
  // still goes sideways. On arrival the old heading stays.
  const Case cases[] = {
      {100, 5, 1, 5, '6', '8', false}, {3, 5, 7, 5, '6', '2', false},  {3, 45, 3, 5, '6', '8', false},
      {3, 7, 3, 5, '2', '4', false},   {3, 5, 3, 45, '6', '2', false}, {3, 5, 3, 9, '8', '6', false},
      {3, 5, 3, 5, '9', '9', true},    {3, 15, 3, 5, '6', '4', false},
  };
  for (const Case& c : cases) {
    const Steering s = steer(c.g, c.s, c.dg, c.ds, c.heading);
    EXPECT_EQ(s.heading, c.want) << c.g << "/" << c.s << " to " << c.dg << "/" << c.ds;
    EXPECT_EQ(s.arrived, c.arrived);
  }
}

TEST(AutoPilot, ReachesEveryDestinationInsideAGalaxy) {
  for (int from = 1; from <= 50; ++from) {
    for (int to = 1; to <= 50; ++to) {
      int sector = from, steps = 0;
      char heading = '6';
      while (true) {
        const Steering s = steer(7, sector, 7, to, heading);
        heading = s.heading;
        if (s.arrived) break;
        // A sector-changing step in the steered direction.
        sector += heading == '8' ? -10 : heading == '2' ? 10 : heading == '4' ? -1 : 1;
        // Sideways steps alone would need 49 from 1 to 50, so this limit catches steering that
        // ignores the vertical keys or circles without arriving.
        ASSERT_LT(++steps, 20) << from << " -> " << to;
      }
    }
  }
}

}  // namespace
}  // namespace vt
