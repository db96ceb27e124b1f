// Little-endian field access for the packed binary records of the data files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt {

inline uint8_t getU8(const uint8_t* p) { return p[0]; }
inline int8_t getI8(const uint8_t* p) { return static_cast<int8_t>(p[0]); }
// Built byte by byte, so p needs no alignment and the host's byte order does not matter: bytes 34
// 12 read as 0x1234.
inline uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The same 16 bits taken as signed: bytes FE FF give 0xFFFE, which becomes -2.
inline int16_t getI16(const uint8_t* p) { return static_cast<int16_t>(getU16(p)); }
inline uint32_t getU32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift, because a promoted int cannot hold 0x80 or
  // more shifted left by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t getI32(const uint8_t* p) { return static_cast<int32_t>(getU32(p)); }

inline void putU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void putI8(uint8_t* p, int8_t v) { p[0] = static_cast<uint8_t>(v); }
inline void putU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putI16(uint8_t* p, int16_t v) { putU16(p, static_cast<uint16_t>(v)); }
inline void putU32(uint8_t* p, uint32_t v) {
  // Byte i receives bits 8*i to 8*i+7, mirroring getU32.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putI32(uint8_t* p, int32_t v) { putU32(p, static_cast<uint32_t>(v)); }

}  // namespace vt
