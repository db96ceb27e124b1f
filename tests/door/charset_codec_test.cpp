#include "door/charset_codec.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each input is also cut in two at every place: the output is the same.
std::string encode(std::string_view in, std::size_t cut) {
  Utf8Encoder e;
  std::string out;
  e.encode(in.substr(0, cut), out);
  e.encode(in.substr(cut), out);
  return out;
}

std::string decode(std::string_view in, std::size_t cut) {
  Utf8Decoder d;
  std::string out;
  d.decode(in.substr(0, cut), out);
  d.decode(in.substr(cut), out);
  return out;
}

TEST(Utf8Encoder, GlyphsForEveryByteButTheTerminalsOwnControls) {
  struct Case {
    std::string cp437, utf8;
  } cases[] = {
      {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},                        // box drawing
      {"\x1c\x1d", "\u221f\u2194"},                                  // the radar's ship and seeker icons
      {"\x01\x7f\xfe", "\u263a\u2302\u25a0"},
      {"\x1b[0;1;31mA\r\n\a\b\t", "\x1b[0;1;31mA\r\n\a\b\t"},        // sequences and controls as they are
      {"\x1b[10;5H\xdb", "\x1b[10;5H\u2588"},
      {"x\x1b[MFT128L64O3CDAP32\x0ey", "xy"},                        // music is dropped
      {"\x1b" "c", "\x1b" "c"},
  };
  for (const auto& c : cases)
    for (std::size_t cut = 0; cut <= c.cp437.size(); ++cut) EXPECT_EQ(encode(c.cp437, cut), c.utf8) << cut;
}

TEST(Utf8Decoder, KeysBecomeCodePage437OrAQuestionMark) {
  struct Case {
    std::string utf8, cp437;
  } cases[] = {
      {"Kirk\r\x1b[A", "Kirk\r\x1b[A"},
      {"\u00e9\u00eb\u00c7", "\x82\x89\x80"},
      {"\u2592\u00bd", "\xb1\xab"},
      {"\u20ac\U0001F680", "??"},                                    // no code page 437 form
      {"\u263a", "?"},                                               // a control-range glyph is no key
      {"\x80z\xc3z\xff", "?z?z?"},                                   // broken sequences
  };
  for (const auto& c : cases)
    for (std::size_t cut = 0; cut <= c.utf8.size(); ++cut) EXPECT_EQ(decode(c.utf8, cut), c.cp437) << cut;
}

}  // namespace
}  // namespace vt
