// Seeded pseudo-random generator (SplitMix64): the same seed gives the same game on every machine.
#pragma once

#include <cstdint>

namespace vt {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed4471u) : state_(seed) {}
  void seed(uint64_t s) { state_ = s; }
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform 0..n-1, without modulo bias.
  uint32_t below(uint32_t n) {
    if (n == 0) return 0;
    uint64_t limit = UINT64_MAX - (UINT64_MAX % n);
    uint64_t v;
    do v = next(); while (v >= limit);
    return static_cast<uint32_t>(v % n);
  }
  double real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  uint64_t state_;
};

}  // namespace vt
