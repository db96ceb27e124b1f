#include <gtest/gtest.h>

#include "platform/key_decoder.h"

namespace vt {
namespace {

std::string decode(std::string_view bytes, int64_t settleAt = 1000) {
  KeyDecoder d;
  for (unsigned char c : bytes) d.feed(c, 0);
  d.settle(settleAt);
  std::string keys;
  while (d.hasKey()) keys.push_back(static_cast<char>(d.take()));
  return keys;
}

TEST(KeyDecoder, TerminalKeysBecomePcKeys) {
  using namespace std::string_literals;
  struct Case {
    std::string in, keys;
  } cases[] = {
      {"a", "a"},
      {"\x7f", "\b"},
      {"\r", "\r"},
      {"\x1bOP", "\0;"s},      {"\x1b[11~", "\0;"s},  {"\x1b[[A", "\0;"s},  // F1: xterm, vt220, Linux console
      {"\x1bOQ", "\0<"s},      {"\x1bOR", "\0="s},    {"\x1bOS", "\0>"s},
      {"\x1b[15~", "\0?"s},    {"\x1b[20~", "\0C"s},  {"\x1b[21~", "\0D"s},  // F5, F9, F10
      {"\x1b[A", "\0H"s},      {"\x1b[B", "\0P"s},    {"\x1b[D", "\0K"s},   {"\x1b[C", "\0M"s},
      {"\x1bOA", "\0H"s},      {"\x1b[1;5A", "\0H"s},                        // application mode, Ctrl+Up
      {"\x1b[H", "\0G"s},      {"\x1b[1~", "\0G"s},   {"\x1b[F", "\0O"s},   {"\x1b[4~", "\0O"s},
      {"\x1b[3~", "\0S"s},
      {"\x1b[99~x", "x"},                                                    // unknown key: dropped
      {"\x1bx", "\x1bx"},                                                    // Alt+x
      {"\x1b", "\x1b"},                                                      // Esc alone, after the delay
      {"\x1b[", ""},                                                         // cut short: dropped
      {"\0"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.in), c.keys) << "input of " << c.in.size() << " bytes";
}

TEST(KeyDecoder, LoneEscWaitsForItsDelay) {
  KeyDecoder d;
  d.feed(0x1b, 100);
  EXPECT_EQ(d.msUntilSettled(100), KeyDecoder::kEscapeDelayMs);
  d.settle(100 + KeyDecoder::kEscapeDelayMs - 1);
  EXPECT_FALSE(d.hasKey());
  d.feed('[', 110);  // the rest of an arrow key arrives in time
  d.feed('B', 111);
  d.settle(500);
  EXPECT_EQ(d.take(), 0);
  EXPECT_EQ(d.take(), 'P');
  EXPECT_EQ(d.msUntilSettled(500), -1);
}

TEST(KeyDecoder, SgrMouseReportsStandBesideKeys) {
  KeyDecoder d;
  // Left press at column 12 row 5, its release, a right press, motion and a wheel turn, a broken report,
  // then a key: only the three button reports and the key come out.
  for (unsigned char c : std::string("\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<2;80;25M\x1b[<32;3;3M\x1b[<64;3;3M\x1b[<0;9Mq"))
    d.feed(c, 0);
  d.settle(1000);
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.take(), 'q');
  EXPECT_FALSE(d.hasKey());
  struct Want {
    int button, column, row;
    bool pressed;
  } want[] = {{0, 12, 5, true}, {0, 12, 5, false}, {2, 80, 25, true}};
  for (const Want& w : want) {
    ASSERT_TRUE(d.hasMouse());
    MouseReport r = d.takeMouse();
    EXPECT_EQ(r.button, w.button);
    EXPECT_EQ(r.column, w.column);
    EXPECT_EQ(r.row, w.row);
    EXPECT_EQ(r.pressed, w.pressed);
  }
  EXPECT_FALSE(d.hasMouse());
}

}  // namespace
}  // namespace vt
