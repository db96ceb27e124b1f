#include <gtest/gtest.h>

#include <map>

#include "ship/console_geometry.h"
#include "ship/forward_probe.h"

namespace vt {
namespace {

// A radar grid on an otherwise blank screen with the box border around it.
struct Screen {
  std::map<std::pair<int, int>, uint8_t> cells;
  Screen() {
    for (int c = console::kRadarBoxLeft; c <= console::kRadarBoxRight; ++c) {
      cells[{c, console::kRadarBoxTop}] = 196;
      cells[{c, console::kRadarBoxBottom}] = 196;
    }
    for (int r = console::kRadarBoxTop; r <= console::kRadarBoxBottom; ++r) {
      cells[{console::kRadarBoxLeft, r}] = 179;
      cells[{console::kRadarBoxRight, r}] = 179;
    }
  }
  void put(int cell, uint8_t ch) { cells[{radarColumn(cell), radarRow(cell)}] = ch; }
  void putAt(int col, int row, uint8_t ch) { cells[{col, row}] = ch; }
  std::optional<ProbeHit> scan(char heading, int cell) const {
    return probeAhead(heading, cell, [&](int c, int r) {
      auto it = cells.find({c, r});
      return it == cells.end() ? uint8_t(' ') : it->second;
    });
  }
};

TEST(ProbeTable, OffsetsMatchTheGridSteps) {
  for (char h : std::string("12346789")) {
    auto probes = probesFor(h);
    ASSERT_FALSE(probes.empty());
    for (const Probe& p : probes) EXPECT_EQ(p.cellOffset, p.dx + 12 * p.dy) << h;
    EXPECT_EQ(probes[0].code, 8);
  }
  EXPECT_TRUE(probesFor('5').empty());
  EXPECT_TRUE(probesFor(0).empty());
  EXPECT_EQ(probesFor('6').size(), 6u);
  EXPECT_EQ(probesFor('8').size(), 4u);
}

TEST(ForwardProbe, NearestProbeWins) {
  Screen s;
  s.put(21, 246);  // straight ahead of 20 heading east
  s.put(9, 28);    // ahead-left
  auto hit = s.scan('6', 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->cell, 21);
  EXPECT_EQ(hit->code, 8);
  EXPECT_EQ(hit->icon, 246);
  s.put(21, ' ');
  hit = s.scan('6', 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->cell, 9);
  EXPECT_EQ(hit->code, 7);
}

TEST(ForwardProbe, CodesByHeading) {
  struct Case {
    char heading;
    int ship, object, code;
  };
  const Case cases[] = {
      {'6', 20, 22, 2}, {'6', 20, 10, 1}, {'6', 20, 34, 3}, {'4', 20, 19, 8}, {'4', 20, 31, 7},
      {'4', 20, 7, 9},  {'2', 20, 44, 2}, {'2', 20, 33, 7}, {'8', 32, 8, 2},  {'8', 32, 19, 7},
      {'3', 20, 46, 2}, {'1', 20, 31, 8}, {'9', 30, 8, 2},  {'7', 30, 4, 2},  {'7', 30, 29, 7},
  };
  for (const Case& c : cases) {
    Screen s;
    s.put(c.object, 236);
    auto hit = s.scan(c.heading, c.ship);
    ASSERT_TRUE(hit) << c.heading << " " << c.ship;
    EXPECT_EQ(hit->cell, c.object);
    EXPECT_EQ(hit->code, c.code) << c.heading << " " << c.ship;
  }
}

TEST(ForwardProbe, EdgesBlankAndOddIconsNeverMatch) {
  Screen s;
  // Heading north from the top row: probes read the border and the row above it.
  s.putAt(radarColumn(5), console::kRadarBoxTop - 1, '%');
  EXPECT_FALSE(s.scan('8', 5));
  // East from the east column: the cell offset would wrap to the next row, the screen does not.
  s.put(13, 28);
  EXPECT_FALSE(s.scan('6', 12));
  // A black hole draws a blank; letters are not icons.
  s.put(21, ' ');
  s.put(22, 'A');
  EXPECT_FALSE(s.scan('6', 20));
  // Headings that are not keypad directions and ship cells off the grid find nothing.
  s.put(21, 28);
  EXPECT_FALSE(s.scan('5', 20));
  EXPECT_FALSE(s.scan('6', 0));
  EXPECT_FALSE(s.scan('6', 49));
}

TEST(PictureSections, BlocksAndNumbers) {
  EXPECT_EQ(drawSection(8, 0), 8);
  EXPECT_EQ(eraseSection(8, 0), 11);
  EXPECT_EQ(drawSection(1, shipClassBlock(3)), 61);
  EXPECT_EQ(eraseSection(9, shipClassBlock(3)), 72);
  const int blocks[] = {-1, 0, 1, 5, 3, 2, 4};
  for (int cls = 1; cls <= 6; ++cls) EXPECT_EQ(shipClassBlock(cls), blocks[cls]);
  EXPECT_EQ(shipClassBlock(0), 0);
  EXPECT_EQ(shipClassBlock(9), 0);
  EXPECT_EQ(planetBlock(50000), 0);
  EXPECT_EQ(planetBlock(50001), 1);
}

}  // namespace
}  // namespace vt
