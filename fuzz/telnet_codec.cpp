// The telnet decoder over any bytes from a caller: cutting the stream anywhere gives the same data,
// and what telnetEscape sends reads back as the data itself.
#include <cstdlib>
#include <string>

#include "door/telnet_codec.h"
#include "fuzz/fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader in(data, size);
  const uint8_t cuts = in.byte();
  std::string_view stream = in.rest();

  TelnetDecoder whole;
  std::string once;
  whole.decode(stream, once);
  if (once.size() > stream.size()) std::abort();

  // The same stream in reads of varying length, some of them empty.
  TelnetDecoder pieces;
  std::string split;
  std::size_t at = 0;
  unsigned step = cuts;
  while (at < stream.size()) {
    step = step * 1103515245u + 12345u;
    std::size_t n = std::min<std::size_t>((step >> 16) % 9, stream.size() - at);
    pieces.decode(stream.substr(at, n), split);
    at += n;
  }
  if (split != once) std::abort();

  // Data sent escaped reads back unchanged, except that a NUL or LF right after a CR is the CR's line end.
  TelnetDecoder back;
  std::string read;
  back.decode(telnetEscape(stream), read);
  std::string expected;
  bool afterCr = false;
  for (char c : stream) {
    if (afterCr && (c == '\0' || c == '\n')) {
      afterCr = false;
      continue;
    }
    expected += c;
    afterCr = c == '\r';
  }
  if (read != expected) std::abort();
  return 0;
}
