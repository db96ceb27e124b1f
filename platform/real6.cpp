/*
 * Converts between double and the 6-byte real by splitting a number into a power of two and a
 * 39-bit fraction whose leading 1 is left out. roundToReal6 runs a value through encode and
 * decode, so it gives exactly what a later read would.
 */
#include "platform/real6.h"

#include <cmath>
#include <cstring>

namespace vt {

namespace {
constexpr int kBias = 129;
constexpr uint64_t kFractionBits = 39;
constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;
}  // namespace

double decodeReal6(const uint8_t* in) {
  int exponent = in[0];
  if (exponent == 0) return 0.0;
  uint64_t fraction = 0;
  // Starts at byte 5 so that byte 1 ends up lowest; the sign then sits in bit 39, just above the
  // fraction.
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | in[i];
  bool negative = (fraction >> kFractionBits) & 1;
  fraction &= kFractionMask;
  double mantissa = 1.0 + static_cast<double>(fraction) / static_cast<double>(uint64_t{1} << kFractionBits);
  double v = std::ldexp(mantissa, exponent - kBias);
  return negative ? -v : v;
}

void encodeReal6(double value, uint8_t* out) {
  // Zeroed first, so the early returns leave a stored zero.
  std::memset(out, 0, kReal6Size);
  if (value == 0.0 || std::isnan(value)) return;
  bool negative = value < 0;
  double mag = std::fabs(value);
  int exp2 = 0;
  double m = std::frexp(mag, &exp2);  // mag = m * 2^exp2, m in [0.5, 1)
  // Normalise to 1.f * 2^(exp2 - 1).
  int exponent = exp2 - 1 + kBias;
  // For 10.0, m is 0.625 and exp2 is 4: the exponent byte is 132, the fraction 0.25 * 2^39, and
  // byte 5 becomes 0x20 (0xA0 for -10.0).
  double scaled = (m * 2.0 - 1.0) * static_cast<double>(uint64_t{1} << kFractionBits);
  uint64_t fraction = static_cast<uint64_t>(std::nearbyint(scaled));
  if (fraction > kFractionMask) {  // rounding carried into the next power of two
    fraction = 0;
    ++exponent;
  }
  if (exponent < 1) return;  // too small: zero
  if (exponent > 255) {      // too large: the largest value
    exponent = 255;
    fraction = kFractionMask;
  }
  out[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    out[i] = static_cast<uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
  if (negative) out[5] |= 0x80;
}

double roundToReal6(double value) {
  uint8_t b[kReal6Size];
  encodeReal6(value, b);
  return decodeReal6(b);
}

}  // namespace vt
