// The 6-byte real of the data files: money and net worth. Every such value is exactly a double,
// so arithmetic runs in double and values are rounded to the 39-bit fraction when stored.
#pragma once

#include <cstdint>

namespace vt {

constexpr int kReal6Size = 6;

// Byte 0: exponent biased by 129 (0 means zero); bytes 1..5: fraction, least significant first;
// bit 7 of byte 5: sign.
double decodeReal6(const uint8_t* in);
// Rounds to the nearest representable value; magnitudes beyond the format's range are held at its
// largest value, those below its smallest become zero, and NaN is stored as zero.
void encodeReal6(double value, uint8_t* out);
// The value a double becomes once stored and read back.
double roundToReal6(double value);

}  // namespace vt
