/*
 * Checks the six-byte real format against known bytes and by round trips, then the fixed-capacity
 * string with its length byte. Both are storage formats, so the tests care about exact bytes,
 * about values that stay the same when stored again, and about input that does not fit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/pstring.h"
#include "platform/real6.h"

namespace vt {
namespace {

TEST(Real6, KnownEncodings) {
  struct Case {
    double value;
    uint8_t bytes[6];
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},
      {1.0, {129, 0, 0, 0, 0, 0}},
      {-1.0, {129, 0, 0, 0, 0, 0x80}},
      {2.0, {130, 0, 0, 0, 0, 0}},
      {0.5, {128, 0, 0, 0, 0, 0}},
      {3.0, {130, 0, 0, 0, 0, 0x40}},
      {1000.0, {138, 0, 0, 0, 0, 0x7A}},
  };
  for (const auto& c : cases) {
    uint8_t out[6];
    encodeReal6(c.value, out);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], c.bytes[i]) << c.value << " byte " << i;
    EXPECT_EQ(decodeReal6(c.bytes), c.value);
  }
}

TEST(Real6, RoundTripsWholeMoneyAndRoundsFractions) {
  for (double v : {1e9, 123456789012.0, -64000.0, 1e18, 0.1, 5e-30}) {
    double back = roundToReal6(v);
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-11) << v;
    EXPECT_EQ(roundToReal6(back), back);  // stored values are stable
  }
  EXPECT_EQ(roundToReal6(123456789012.0), 123456789012.0);  // whole numbers below 2^40 are exact
}

TEST(Real6, OutOfRangeValuesAreHeld) {
  EXPECT_EQ(roundToReal6(1e-45), 0.0);
  EXPECT_GT(roundToReal6(1e300), 1e37);
  EXPECT_EQ(roundToReal6(std::nan("")), 0.0);
}

TEST(PString, KeepsItsCapacityAndClampsDamagedLengths) {
  PString<5> s("Enterprise");
  EXPECT_EQ(s.str(), "Enter");
  uint8_t buf[6];
  s.encode(buf);
  EXPECT_EQ(buf[0], 5);
  buf[0] = 200;  // damaged length byte
  PString<5> t;
  t.decode(buf);
  EXPECT_EQ(t.str(), "Enter");
}

}  // namespace
}  // namespace vt
