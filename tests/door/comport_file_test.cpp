/*
 * Table test of parseComportLine: a usable row gives the base, IRQ and device its COM line must
 * yield, the others must yield nothing. A missing IRQ reads as 0, and backslashes in a device path
 * come back as slashes.
 */
#include <gtest/gtest.h>

#include "door/comport_file.h"

namespace vt {
namespace {

TEST(ComportFile, LinesAreReadAsTheyAlwaysWere) {
  struct Case {
    const char* line;
    bool usable;
    uint16_t base;
    uint8_t irq;
    const char* device;
  } cases[] = {
      {"COM5 BASE=3E8 IRQ5", true, 0x3E8, 5, ""},
      {"COM6 BASE=2e8 IRQ 7", true, 0x2E8, 7, ""},
      {"COM7 BASE:2X8 IRQ10 DEV=/dev/ttyUSB0", true, 0x208, 10, "/dev/ttyUSB0"},  // X counts as 0
      {"COM8 DEV=\\dev\\ttyACM1 IRQ4", true, 0x0DE, 4, "/dev/ttyACM1"},  // no BASE: " DE", the 5th to 7th characters
      {"COM5 BASE=3", true, 0x3, 0, ""},
      {"com5 base=3e8 irq5", false, 0, 0, ""},
      {"", false, 0, 0, ""},
      {"\x01\xff garbage", false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    auto e = parseComportLine(c.line);
    ASSERT_EQ(e.has_value(), c.usable) << c.line;
    // A rejected line has no fields to compare.
    if (!e) continue;
    EXPECT_EQ(e->base, c.base) << c.line;
    EXPECT_EQ(e->irq, c.irq) << c.line;
    EXPECT_EQ(e->device, c.device) << c.line;
  }
}

}  // namespace
}  // namespace vt
