// The painter's byte stream, fed to a real terminal emulator, must show exactly the local screen.
#include "platform/terminal_painter.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include <random>

#include "platform/cp437.h"
#include "platform/local_screen.h"

namespace vt {
namespace {

// ANSI has red in bit 0 and blue in bit 2, the PC the other way round, so the table swaps these
// bits: ANSI 1 (red) is PC 4. Applying it twice gives the number back.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Wraps a libvterm terminal of the same size as the local screen. UTF-8 must be switched on before
// any input, or glyphs beyond ASCII would be read as separate bytes. The screen handle belongs to
// vt_ and goes with it, so only vt_ is freed.
class Terminal {
 public:
  Terminal() : vt_(vterm_new(kScreenRows, kScreenColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int column, int row) const {
    VTermScreenCell c{};
    // libvterm counts from 0 and takes the row first, so column 40, row 12 becomes {11, 39}.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// PC colour number of a terminal colour: the painter sends 30-37/90-97 and 40-47, so indexed.
int pcColour(const VTermColor& c) {
  // A default or RGB colour gives -1, which equals no PC colour, so a cell the painter never
  // coloured shows up as a mismatch.
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -1;
  int idx = c.indexed.idx;
  // Bit 3 is brightness and stays as it is: SGR 93 arrives as index 11, which gives 8 | 6 = 14.
  return (idx & 8) | kAnsiToPc[idx & 7];
}

// Every cell of the terminal matches the screen memory: glyph, colours, blink; and the cursor.
void expectTerminalShows(const Terminal& term, const LocalScreen& s) {
  // Stops at five bad cells, so that one wrong screen does not flood the output with a message for
  // each cell.
  int mismatches = 0;
  for (int row = 1; row <= kScreenRows && mismatches < 5; ++row) {
    for (int column = 1; column <= kScreenColumns && mismatches < 5; ++column) {
      const ScreenCell& want = s.at(column, row);
      VTermScreenCell got = term.cell(column, row);
      // libvterm reports 0 for a cell without text, which looks the same as a space.
      uint32_t glyph = got.chars[0] == 0 ? ' ' : got.chars[0];
      int fg = pcColour(got.fg), bg = pcColour(got.bg);
      // Attribute 0x9E, for example, asks for foreground 14, background 1 and blink from bit 7.
      bool ok = glyph == cp437ToUnicode(want.character) && fg == (want.attribute & 0x0F) &&
                bg == ((want.attribute >> 4) & 7) && got.attrs.blink == ((want.attribute & 0x80) != 0);
      if (!ok) {
        ++mismatches;
        ADD_FAILURE() << "cell " << column << "," << row << ": want char " << int(want.character) << " attr "
                      << std::hex << int(want.attribute) << ", got U+" << glyph << " fg " << std::dec << fg
                      << " bg " << bg << " blink " << got.attrs.blink;
      }
    }
  }
  // While the cursor is hidden its place cannot be seen, so the painter may leave it anywhere.
  if (s.cursorVisible) {
    VTermPos p = term.cursor();
    EXPECT_EQ(p.row + 1, s.cursorRow);
    EXPECT_EQ(p.col + 1, s.cursorColumn);
  }
}

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override { resetLocalScreen(); }
  void TearDown() override { resetLocalScreen(); }
  // The painter remembers what it sent and term keeps what it received, so successive calls test
  // updates on top of each other. The bytes are returned for tests that check their size or
  // content.
  std::string paint() {
    std::string out;
    painter.update(localScreen(), out);
    term.feed(out);
    return out;
  }
  ScreenPainter painter;
  Terminal term;
};

TEST_F(PainterTest, FullRedrawShowsEveryByteAndAttribute) {
  // All 256 characters in all 256 attributes somewhere on the screen.
  std::mt19937 rng(4471);
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      int i = (row - 1) * kScreenColumns + column - 1;
      // The cast wraps i at 256, so the characters run through all byte values again and again,
      // while the attributes come from a generator with a fixed seed and a failure can be
      // repeated.
      screenPut(column, row, static_cast<uint8_t>(i), static_cast<uint8_t>(rng()));
    }
  screenGotoXY(17, 9);
  paint();
  expectTerminalShows(term, localScreen());
}

TEST_F(PainterTest, UpdatesFollowScreenChangesWithFewBytes) {
  paint();
  std::mt19937 rng(7);
  for (int step = 0; step < 300; ++step) {
    switch (rng() % 6) {
      case 0:
        screenSetAttribute(static_cast<uint8_t>(rng()));
        break;
      case 1:
        // Stays within rows 1 to 24 because a position outside the window is ignored; the direct
        // write in case 4 also reaches row 25.
        screenGotoXY(1 + rng() % 80, 1 + rng() % 24);
        break;
      case 2:
        screenWriteText("\xC9\xCD\xBB text \x01\x02\x7F\xFF");
        break;
      case 3:
        screenWriteText("\r\n");
        break;
      case 4:
        screenPut(1 + rng() % 80, 1 + rng() % 25, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
        break;
      case 5:
        if (rng() % 8 == 0) screenDeleteLine();
        break;
    }
    // Paints in about one step of three, so a single update often has to cover several changes,
    // scrolls among them.
    if (rng() % 3 == 0) {
      paint();
      expectTerminalShows(term, localScreen());
      // Stops at the first bad paint; later ones would build on a terminal that is already wrong.
      if (HasFailure()) FAIL() << "after step " << step;
    }
  }
  paint();
  expectTerminalShows(term, localScreen());
}

TEST_F(PainterTest, UnchangedScreenSendsNothingAndOneCellSendsLittle) {
  paint();
  EXPECT_EQ(paint(), "");
  screenPut(40, 12, 'X', 0x1E);
  std::string bytes = paint();
  // Room for cursor moves, a colour change and the X, but well short of a row of 80 characters.
  EXPECT_LT(bytes.size(), 40u) << bytes;
  expectTerminalShows(term, localScreen());
}

TEST_F(PainterTest, HiddenCursorStaysHidden) {
  screenShowCursor(false);
  std::string bytes = paint();
  EXPECT_NE(bytes.find("\x1b[?25l"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[?25h"), std::string::npos);
}

TEST_F(PainterTest, InvalidateRedrawsEverything) {
  screenWriteText("abc");
  paint();
  painter.invalidate();
  // term already shows "abc" and would hide anything the second update left out; an empty terminal
  // shows only what that update sends.
  Terminal fresh;
  std::string out;
  painter.update(localScreen(), out);
  fresh.feed(out);
  expectTerminalShows(fresh, localScreen());
}

// The first argument is the attribute in force, -1 when none is known, which forces a reset and
// both colours. With a known one only the difference is sent: from 0x07 to 0x0C just the
// foreground, PC 12 being ANSI 1 in the bright range, 91.
TEST(AttributeSgr, BrightColoursAndBlink) {
  EXPECT_EQ(attributeSgr(-1, 0x07), "\x1b[0;37;40m");
  EXPECT_EQ(attributeSgr(-1, 0x1E), "\x1b[0;93;44m");
  EXPECT_EQ(attributeSgr(0x07, 0x0C), "\x1b[91m");
  EXPECT_EQ(attributeSgr(0x07, 0x87), "\x1b[5m");
  EXPECT_EQ(attributeSgr(0x87, 0x07), "\x1b[0;37;40m");  // blink off needs a reset
  EXPECT_EQ(attributeSgr(0x07, 0x07), "");
}

TEST(Cp437, UpperHalfMatchesTheSystemCodePage) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter";
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    char32_t out = 0;
    char* ip = &in;
    char* op = reinterpret_cast<char*>(&out);
    // iconv advances the pointers and lowers the counts as it converts, so all four are set afresh
    // for each byte: one byte in, room for one four-byte character out.
    size_t il = 1, ol = 4;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << b;
    EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(b)), out) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp437, ControlBytesAreDrawnAsThePcGlyphs) {
  EXPECT_EQ(cp437ToUtf8(std::string("\x01\x03\x0E\x10\x18\x1F\x7F", 7)), "☺♥♫►↑▼⌂");
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC\xB0\xDB"), "╔═╗║╚╝░█");
  // The length is given because a plain "\0" literal would convert to an empty string and test
  // nothing.
  EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");
}

}  // namespace
}  // namespace vt
