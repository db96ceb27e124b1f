// The disposition of the object on the viewscreen and the alert level it gives.
#pragma once

#include <cstdint>

namespace vt {

enum class AlertLevel : uint8_t { Cruise, Yellow, Red, Unknown };

// Red for -127..-3, Yellow for -2 and -1, Cruise for every other value.
constexpr AlertLevel alertLevelOf(int8_t attitude) {
  if (attitude >= -127 && attitude <= -3) return AlertLevel::Red;
  if (attitude == -2 || attitude == -1) return AlertLevel::Yellow;
  return AlertLevel::Cruise;
}

}  // namespace vt
