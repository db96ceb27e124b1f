/*
 * Feeds byte streams to the local renderer and compares the cursor, attribute, screen text and
 * speaker tones that result with expected values. The renderer and the local screen are state
 * shared by the whole process, so the fixture resets both around each test, and loops reset again
 * between their cases. An unfinished sequence stays in the renderer from one call to the next,
 * which the split and random streams rely on. Tones arrive through a speaker listener, and playing
 * time is read from the test environment's clock.
 */
#include "door/local_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/local_screen.h"
#include "platform/speaker.h"
#include "support/test_env.h"

namespace vt {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLocalScreen();
    resetRenderer();
    setSpeakerListener([this](int hz, int ms) { tones.emplace_back(hz, ms); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does.
    setSpeakerListener(nullptr);
    resetLocalScreen();
    resetRenderer();
  }
  testing::TestEnv env;
  std::vector<std::pair<int, int>> tones;
};

struct CursorCase {
  const char* name;
  int startX, startY;
  // A std::string rather than a char pointer, because the NUL case holds zero bytes that would end
  // a C string.
  std::string input;
  int x, y;
};

TEST_F(RendererTest, CursorCommandsStayInsideTheWindow) {
  // Sideways moves are clamped to columns 1 to 80, while a move to a row below 24 is dropped
  // whole: 20 down 10 stays at 20, not 24. Positions give the row first, so "12;40" ends at x 40,
  // y 12. A tab goes to the next multiple of 8, 1 to 8 and 8 to 16.
  const CursorCase cases[] = {
      {"up", 5, 10, "\x1b[3A", 5, 7},
      {"up stops at row 1", 5, 2, "\x1b[9A", 5, 1},
      {"up 0 means 1", 5, 10, "\x1b[0A", 5, 9},
      {"down", 5, 10, "\x1b[B", 5, 11},
      {"down to row 25 is ignored", 5, 20, "\x1b[10B", 5, 20},
      {"right stops at column 80", 75, 3, "\x1b[10C", 80, 3},
      {"left stops at column 1", 3, 3, "\x1b[10D", 1, 3},
      {"position", 1, 1, "\x1b[12;40H", 40, 12},
      {"position f", 1, 1, "\x1b[12;40f", 40, 12},
      {"empty first parameter is not counted", 9, 9, "\x1b[;5H", 1, 5},
      {"home", 9, 9, "\x1b[H", 1, 1},
      {"column above 80 becomes 80", 1, 1, "\x1b[3;200H", 80, 3},
      {"row 25 is outside the window", 7, 7, "\x1b[99;1H", 7, 7},
      {"huge numbers saturate", 7, 7, "\x1b[99999999999999999999C", 80, 7},
      {"tab", 1, 4, "\t", 8, 4},
      {"tab from column 8", 8, 4, "\t", 16, 4},
      {"tab past the window is ignored", 80, 4, "\t", 80, 4},
      {"character 11 homes", 30, 9, "\x0b", 1, 1},
      {"carriage return", 30, 9, "\r", 1, 9},
      {"line feed keeps the column", 30, 9, "\n", 30, 10},
      {"last column does not wrap", 80, 5, "x", 80, 5},
      {"last column of the last row", 80, 24, "x", 80, 23},
      {"save and restore", 10, 10, "\x1b[s\x1b[20;70H\x1b[u", 10, 10},
      {"unknown final ends the sequence", 10, 10, "\x1b[5X", 10, 10},
      {"private marker shows as text", 1, 1, "\x1b[?7h", 3, 1},
      {"ESC restarts a sequence", 1, 1, "\x1b[5\x1b[3;4H", 4, 3},
      {"ESC with something else is dropped", 1, 1, "\x1bZab", 3, 1},
      {"NUL is ignored", 1, 1, std::string("\0\0", 2), 1, 1},
      {"backspace in column 1", 1, 6, "\b", 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetLocalScreen();
    resetRenderer();
    screenGotoXY(c.startX, c.startY);
    renderText(c.input);
    EXPECT_EQ(screenWhereX(), c.x);
    EXPECT_EQ(screenWhereY(), c.y);
    // Whatever the input, the parser has to be back in its resting state, or the next text would
    // be swallowed as part of a sequence.
    EXPECT_EQ(rendererState().state, RenderState::Normal);
  }
}

struct AttributeCase {
  const char* input;
  uint8_t attribute;
};

TEST_F(RendererTest, SetAttributes) {
  // The low four bits are the foreground with 8 for intensity, the next three the background, and
  // the top bit is blink. Blink on red is 0xC7; reverse swaps red 4 and grey 7 under the kept
  // blink bit, giving 0xF4.
  const AttributeCase cases[] = {
      {"\x1b[0;1;31m", 0x0C},           // bright red on black
      {"\x1b[0;1;31m\x1b[7m", 0x40},    // reverse: black on red, no intensity
      {"\x1b[m", 0x07},                 // empty counts as 0
      {"\x1b[1;33;44m", 0x1E},          // yellow on blue
      {"\x1b[34m", 0x01},               // ANSI blue is PC colour 1
      {"\x1b[1m\x1b[36m", 0x0B},        // intensity stays with a new colour
      {"\x1b[5;47m", 0xF7},             // blink with a light grey background
      {"\x1b[5;41m\x1b[7m", 0xF4},      // reverse keeps blink: red on grey
      {"\x1b[1;m", 0x07},               // a trailing separator reads as 0
      {"\x1b[38;2;1m", 0x0F},           // unknown numbers are ignored
  };
  for (const auto& c : cases) {
    // Skips the ESC so that the trace shows readable text.
    SCOPED_TRACE(c.input + 1);
    resetLocalScreen();
    renderText(c.input);
    EXPECT_EQ(screenAttribute(), c.attribute);
  }
}

TEST_F(RendererTest, ClearingAndErasing) {
  for (const char* clear : {"\x1b[2J", "\x1b[J", "\x0c"}) {
    SCOPED_TRACE(clear + 1);
    resetLocalScreen();
    // Leaves colours, text and a cursor away from home, so that each effect of the clear is
    // visible afterwards.
    renderText("\x1b[1;33;44mhello\x1b[5;5H");
    renderText(clear);
    EXPECT_EQ(screenWhereX(), 1);
    EXPECT_EQ(screenWhereY(), 1);
    EXPECT_EQ(screenAttribute(), 0x0E);  // background black, foreground kept
    EXPECT_EQ(screenText(1, 5, 1), "     ");
  }
  resetLocalScreen();
  renderText("abcdef\x1b[1;3H\x1b[K");
  EXPECT_EQ(screenText(1, 6, 1), "ab    ");
  EXPECT_EQ(screenWhereX(), 3);
  // After "xyz" the cursor is in column 4; backspace steps to column 3 and blanks the z.
  renderText("\rxyz\b");
  EXPECT_EQ(screenText(1, 3, 1), "xy ");
  EXPECT_EQ(screenWhereX(), 3);
}

TEST_F(RendererTest, ControlBytesOtherThanTheKnownOnesAreGlyphs) {
  // 0x0e ends a tune, but outside music mode it is drawn like any other glyph.
  renderText("\x01\x0e\x1f\x7f\xc9");
  EXPECT_EQ(screenText(1, 5, 1), "\x01\x0e\x1f\x7f\xc9");
}

TEST_F(RendererTest, SequencesSplitAnywhereGiveTheSameScreen) {
  const std::string stream =
      "\x1b[0;1;31mRed\x1b[10;20HThere\x1b[s\x1b[2;2H\x1b[7mrev\x1b[u!\x1b[3Dx\x1b[K\r\n\ttab";
  renderText(stream);
  auto whole = localScreen().cells;
  int x = screenWhereX(), y = screenWhereY();
  // Tries each cut between two bytes, including those inside an escape sequence, where the second
  // call has to continue from the state the first one left.
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    resetLocalScreen();
    resetRenderer();
    renderText(stream.substr(0, cut));
    renderText(stream.substr(cut));
    ASSERT_EQ(localScreen().cells, whole) << "cut at " << cut;
    ASSERT_EQ(screenWhereX(), x);
    ASSERT_EQ(screenWhereY(), y);
  }
}

TEST_F(RendererTest, OverlongSequenceIsCappedAndHarmless) {
  renderText("\x1b[" + std::string(10000, '1') + ";" + std::string(5000, '2') + "H");
  EXPECT_EQ(rendererState().state, RenderState::Normal);
  EXPECT_EQ(screenWhereY(), 1);  // row 25 or more is outside the window
  // Parameters that are all empty read as 0, so the attribute returns to its default.
  renderText("\x1b[" + std::string(300, ';') + "m");
  EXPECT_EQ(screenAttribute(), kDefaultAttribute);
}

TEST_F(RendererTest, TheGamesTunePlaysWithExactDurations) {
  int64_t start = env.monotonicMs();
  renderText("\x1b[MFT64L32O3CDAP32CDAP32CDAP1\x0e");
  std::vector<std::pair<int, int>> want;
  // P32 lasts 125 ms and P1 lasts 4 ms; a pause reaches the listener as a tone of 0 Hz.
  for (int pause : {125, 125, 4}) {
    want.insert(want.end(), {{528, 93}, {576, 93}, {880, 93}});
    want.emplace_back(0, pause);
  }
  EXPECT_EQ(tones, want);
  // The clock moves by exactly the reported durations: nine notes of 93 ms and 254 ms of pauses,
  // 1091 ms together.
  EXPECT_EQ(env.monotonicMs() - start, 3 * 3 * 93 + 125 + 125 + 4);
  EXPECT_FALSE(rendererState().musicMode);
  EXPECT_EQ(rendererState().state, RenderState::Normal);
  EXPECT_EQ(screenText(1, 5, 1), "     ");  // nothing of the tune is shown
}

TEST_F(RendererTest, MusicDropsWhatItDoesNotPlayAndEndsOnEscape) {
  // Blanks, sharps and dots are dropped while collecting; "M" takes the character after it (here the
  // "T", so the tempo stays 64); ESC ends the tune and starts a sequence.
  renderText("\x1b[M T120 L4 O2 C# .E\x1b[5;5H");
  std::vector<std::pair<int, int>> want = {{264, 614}, {328, 614}};
  EXPECT_EQ(tones, want);
  EXPECT_EQ(screenWhereX(), 5);
  EXPECT_EQ(screenWhereY(), 5);
}

TEST_F(RendererTest, MusicWithoutTempoOrWithWildNumbersNeverHangs) {
  renderText("\x1b[MFT0P5\x0e");      // tempo 0: the pause takes no time
  renderText("\x1b[MFO99C\x0e");      // absurd octave
  renderText("\x1b[MFL99999D\x0e");
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0], std::make_pair(0, 0));
  renderText("\x1b[MF" + std::string(1000, 'A') + "\x0e");  // collected text holds at most 255
  // The "MF" counts towards the 255 characters, which leaves room for 253 notes.
  EXPECT_EQ(tones.size(), 3u + 253u);
}

TEST_F(RendererTest, BellSoundsTheSpeaker) {
  renderText("a\x07");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0], std::make_pair(2000, 50));
  EXPECT_EQ(screenWhereX(), 2);
}

TEST_F(RendererTest, RandomStreamsKeepTheCursorInsideTheWindow) {
  // The fixed seed repeats the same stream on each run. One byte in four is arbitrary; the others
  // come from an alphabet in which ESC, "[" and ";" are repeated so that sequences form often.
  std::mt19937 rng(4471);
  const std::string alphabet = "\x1b\x1b[[[0123456789;;;ABCDHfJKmsuM\x0e\r\n\t\b\x0b\x0c?x\xdb";
  for (int i = 0; i < 200000; ++i) {
    uint8_t b = rng() % 4 == 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(alphabet[rng() % alphabet.size()]);
    renderChar(b);
    ASSERT_GE(screenWhereX(), 1);
    ASSERT_LE(screenWhereX(), 80);
    ASSERT_GE(screenWhereY(), 1);
    ASSERT_LE(screenWhereY(), 24);
    ASSERT_LE(rendererState().sequenceText.size(), 255u);
  }
}

TEST(TakeNumber, ReadsFromTheFront) {
  // A call leaves the separator after its number in place, and the next call drops one separator
  // before reading. That is why ";3" gives 3 and not 0, and why an empty first parameter does not
  // count in a cursor position.
  std::string t = "12;;3";
  EXPECT_EQ(takeNumber(t), 12);
  EXPECT_EQ(t, ";;3");
  EXPECT_EQ(takeNumber(t), 0);
  EXPECT_EQ(t, ";3");
  EXPECT_EQ(takeNumber(t), 3);
  EXPECT_EQ(t, "");
  EXPECT_EQ(takeNumber(t), 0);
}

}  // namespace
}  // namespace vt
