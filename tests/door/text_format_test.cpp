/*
 * Compares the text and number helpers with literal results. Only the clock test needs a TestEnv,
 * because clockText and dateText take no arguments and read the environment's clock.
 */
#include <gtest/gtest.h>

#include "door/text_format.h"
#include "support/test_env.h"

namespace vt {
namespace {

TEST(TextFormat, ClockAndDate) {
  testing::TestEnv t;
  struct Case {
    int hour, minute;
    const char* text;
  } cases[] = {{0, 5, "12:05a"}, {9, 7, " 9:07a"}, {12, 0, "12:00p"}, {23, 59, "11:59p"}};
  for (const auto& c : cases) {
    t.clock().hour = c.hour;
    t.clock().minute = c.minute;
    EXPECT_EQ(clockText(), c.text);
  }
  EXPECT_EQ(dateText(), "12/16/26");
}

TEST(TextFormat, Numbers) {
  EXPECT_EQ(intText(7, 5), "    7");
  EXPECT_EQ(intText(123, 1), "123");
  EXPECT_EQ(formatThousands(1e6), "1,000,000");
  EXPECT_EQ(formatThousands(999), "999");
  EXPECT_EQ(formatThousands(1234.5), "1,235");
  EXPECT_EQ(formatThousands(-1234), "-1,234");
  EXPECT_EQ(formatThousands(1e17), "100000000000000000");  // beyond 15 characters: no separators
  // 64010 is held at the upper bound of 64000; further down, addGuarded instead returns its first
  // value unchanged.
  EXPECT_EQ(addBounded(63990, 20), 64000);
  EXPECT_EQ(addBounded(5, -10), 0);
  EXPECT_EQ(addBounded(5, 2.5), 8);
  EXPECT_EQ(addGuarded(1e18, 1e17), 1e18);
  EXPECT_EQ(strengthClass(0), 1);
  EXPECT_EQ(strengthClass(64000), 9);
  EXPECT_EQ(classPercent(5000), 83);
  EXPECT_EQ(capAt5000(6000), 5000);
}

TEST(TextFormat, ProperName) {
  EXPECT_EQ(properName("JOHN  SMITH"), "John Smith               ");
  // Each pair of spaces becomes one in a single pass, so three leave two, and a letter after a
  // hyphen stays small.
  EXPECT_EQ(properName("mary ann   lee-jones"), "Mary Ann  Lee-jones      ");
  EXPECT_EQ(properName("abcdefghijklmnopqrstuvwxyz").size(), 25u);
}

}  // namespace
}  // namespace vt
