#include <gtest/gtest.h>

#include "door/telnet_codec.h"

namespace vt {
namespace {

std::string decodeSplit(std::string_view wire, std::size_t cut1, std::size_t cut2) {
  TelnetDecoder d;
  std::string out;
  d.decode(wire.substr(0, cut1), out);
  d.decode(wire.substr(cut1, cut2 - cut1), out);
  d.decode(wire.substr(cut2), out);
  return out;
}

TEST(TelnetCodec, CallerDataSurvivesEverySplitOfTheStream) {
  using namespace std::string_literals;
  struct Case {
    std::string wire, data;
  } cases[] = {
      {"A\xff\xfb\x01" "B"s, "AB"},                              // IAC WILL ECHO
      {"\xff\xfd\x03" "\xff\xfe\x22" "x"s, "x"},                 // DO SGA, DONT LINEMODE
      {"a\xff\xfa\x18\x00" "ANSI\xff\xf0" "b"s, "ab"},           // terminal-type subnegotiation
      {"\xff\xfa\x1f\x00\x50\xff\xff\x00\x18\xff\xf0z"s, "z"},   // NAWS holding a doubled 255
      {"1\xff\xff" "2"s, "1\xff" "2"},                          // a data byte 255
      {"\xff\xf1\xff\xf6q"s, "q"},                               // NOP, AYT
      {"y\r\0n\r\nm\r"s, "y\rn\rm\r"},                          // CR NUL and CR LF are one CR
      {"\r\r\n"s, "\r\r"},
      {"\r\xff\xfb\x01\n"s, "\r\n"},                             // a command between CR and LF
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i <= c.wire.size(); ++i)
      for (std::size_t j = i; j <= c.wire.size(); ++j)
        ASSERT_EQ(decodeSplit(c.wire, i, j), c.data) << "split at " << i << "," << j;
  }
}

// A client that never ends its subnegotiation loses that subnegotiation, not the rest of the visit.
TEST(TelnetCodec, SubnegotiationWithoutItsEndIsBounded) {
  TelnetDecoder d;
  std::string out;
  d.decode(std::string("\xff\xfa\x18\x00" "xterm", 9), out);
  EXPECT_EQ(out, "");
  for (int i = 0; i < TelnetDecoder::kMaxSubnegotiation; ++i) d.decode("k", out);
  d.decode("yes\r", out);
  EXPECT_EQ(out.substr(out.size() - 4), "yes\r");
  EXPECT_LT(out.size(), 20u);
}

TEST(TelnetCodec, DataByte255IsDoubledOnTheWire) {
  EXPECT_EQ(telnetEscape("a\xff" "b\xff\xff"), "a\xff\xff" "b\xff\xff\xff\xff");
  EXPECT_EQ(telnetEscape("\x1b[0;1;37m\xdb"), "\x1b[0;1;37m\xdb");
}

}  // namespace
}  // namespace vt
