// Output operations against the shipped ANSI terminal description: the bytes the caller receives, read
// back through a real terminal emulator, and the sysop's local screen.
#include "door/output.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "door/output_sink.h"
#include "platform/local_screen.h"
#include "platform/speaker.h"
#include "support/test_env.h"

namespace vt {
namespace {

// Binary mode keeps the record's bytes as they are. A file that cannot be opened gives an empty
// string, which the size check on the record catches.
std::string shippedEmu() {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/assets/vt4471.EMU", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The caller's terminal.
class CallerTerminal {
 public:
  CallerTerminal() : vt_(vterm_new(25, 80)) {
    // With UTF-8 off, bytes above 0x7F such as the box drawing characters are taken one by one
    // instead of being joined into multi-byte characters.
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~CallerTerminal() { vterm_free(vt_); }
  void feed(std::string_view b) { vterm_input_write(vt_, b.data(), b.size()); }
  // Takes 1-based column and row like the door's own calls; libvterm counts both from 0 and wants
  // the row first.
  VTermScreenCell cell(int column, int row) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  std::string rowText(int row) const {
    std::string s;
    for (int c = 1; c <= 80; ++c) {
      uint32_t ch = cell(c, row).chars[0];
      // libvterm reports 0 for a cell that was never written or was erased, and the local screen
      // shows a blank there, so both have to read as a space to compare equal.
      s += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    return s;
  }
  // The position is 0-based, so callers add 1 before comparing it with the local cursor.
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

 private:
  // Owned here and freed in the destructor; the screen belongs to it and is not freed separately.
  VTerm* vt_;
  VTermScreen* screen_;
};

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLocalScreen();
    resetRenderer();
    // Each chunk is both recorded for exact byte checks and fed to the emulator. The sink captures
    // the fixture, so TearDown has to remove it.
    setRemoteSink([this](std::string_view b) {
      sent.append(b);
      caller.feed(b);
    });
    ctx.isLocal = false;
    ctx.comPort = 1;
    ctx.colourEnabled = true;
  }
  void TearDown() override {
    setRemoteSink(nullptr);
    setRemoteSource({});
    setSpeakerListener(nullptr);
    resetLocalScreen();
    resetRenderer();
  }
  // Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, and the
  // calling test goes on.
  void useShipped() {
    env.writeFile("vt4471.emu", shippedEmu());
    ASSERT_TRUE(loadEmulation("vt4471", ctx));
  }
  // Empties the record as it returns it, so the next check sees only the bytes sent since.
  std::string take() { return std::exchange(sent, {}); }

  testing::TestEnv env;
  DoorContext ctx;
  std::string sent;
  CallerTerminal caller;
};

TEST_F(OutputTest, ShippedDescriptionIsTheAnsiRecord) {
  std::string file = shippedEmu();
  ASSERT_EQ(file.size(), 88u);
  uint8_t want[88];
  // Encoding the built-in ANSI description has to reproduce the shipped file byte for byte, and
  // decoding that file has to give back the same codes; a change to the layout on one side shows
  // up here.
  encodeEmulation(ansiEmulation(), want, "ANSI X3.64");
  EXPECT_EQ(file, std::string(reinterpret_cast<char*>(want), 88));
  TerminalEmulation e = decodeEmulation(reinterpret_cast<const uint8_t*>(file.data()));
  EXPECT_EQ(e.leadIn, "\x1b[");
  EXPECT_TRUE(e.coordAsText);
  EXPECT_FALSE(e.columnFirst);
  EXPECT_EQ(e.clearScreenCode, "2J");
  EXPECT_EQ(e.clearLineCode, "K");
  EXPECT_FALSE(e.deleteLineFlag);
}

TEST_F(OutputTest, LoadEmulationRejectsMissingAndShortFilesAndSurvivesGarbage) {
  EXPECT_FALSE(loadEmulation("vt4471", ctx));
  // One byte short of the 88-byte record.
  env.writeFile("VT4471.EMU", std::string(87, 'x'));
  EXPECT_FALSE(loadEmulation("vt4471", ctx));
  // 88 bytes of anything load; length bytes beyond their fields are clamped.
  std::string garbage(100, '\xff');
  env.writeFile("VT4471.EMU", garbage);
  ASSERT_TRUE(loadEmulation("vt4471", ctx));
  // The length byte is 0xFF, and the result is cut to the 17 bytes that the field holds.
  EXPECT_EQ(ctx.emulation.cursorTemplate.size(), 17u);
  // Only completion and some output matter here: the operations have to cope with templates full
  // of arbitrary bytes.
  gotoXY(5, 5, ctx);
  setColour(15, 15, ctx);
  clearScreen(ctx);
  clearLine(ctx);
  clearToTop(ctx);
  clearToBottom(ctx);
  deleteLine(ctx);
  EXPECT_FALSE(sent.empty());
}

TEST_F(OutputTest, CallerAndSysopSeeTheSameScreen) {
  useShipped();
  clearScreen(ctx);
  gotoXY(1, 1, ctx);
  setColour(14, 1, ctx);
  writeText("Yellow on blue", ctx);
  gotoXY(10, 5, ctx);
  setColour(7, 0, ctx);
  writeText("grey after bright", ctx);
  gotoXY(1, 7, ctx);
  writeText("\x1b[0;1;31mRed \xC9\xCD\xBB", ctx);
  writeLine("", ctx);
  writeLine("second line", ctx);
  writeText("to be cut", ctx);
  // Clearing from column 4 leaves "to " of the text in row 9.
  gotoXY(4, 9, ctx);
  clearLine(ctx);
  gotoXY(1, 12, ctx);
  writeText("xxxxxxxx", ctx);
  gotoXY(3, 13, ctx);
  clearToTop(ctx);  // rows 13 up to 1: everything goes
  gotoXY(1, 14, ctx);
  writeText("kept", ctx);
  gotoXY(1, 20, ctx);
  writeText("below", ctx);
  gotoXY(2, 16, ctx);
  clearToBottom(ctx);
  gotoXY(6, 14, ctx);
  // Background 9 is blue 1 plus 8, and the 8 becomes blink: the attribute is 0x9C, foreground 12
  // under background 1 and the top bit.
  setColour(12, 9, ctx);
  writeText("blink", ctx);

  // The caller's terminal has 25 rows but the local window only 24, so row 25 is left out.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(caller.rowText(row), screenText(1, 80, row)) << "row " << row;
  EXPECT_EQ(screenText(1, 4, 14), "kept");
  EXPECT_EQ(screenText(1, 5, 20), "     ");
  // ANSI and PC colour numbers have the red and blue bits exchanged: ANSI red 1 is PC 4, yellow 3
  // is PC 6. Intensity arrives as bold and is added back as 8.
  constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Column 5 is left out because nothing is written between "kept" and "blink".
  for (int column : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {  // the cells written in colour
    VTermScreenCell c = caller.cell(column, 14);
    uint8_t ch, attr;
    screenCell(column, 14, ch, attr);
    int fg = kAnsiToPc[c.fg.indexed.idx & 7] | (c.attrs.bold ? 8 : 0);
    int bg = kAnsiToPc[c.bg.indexed.idx & 7];
    EXPECT_EQ(fg, attr & 0x0F) << column;
    EXPECT_EQ(bg, (attr >> 4) & 7) << column;
    EXPECT_EQ(c.attrs.blink != 0, (attr & 0x80) != 0) << column;
  }
  uint8_t ch, attr;
  screenCell(6, 14, ch, attr);
  EXPECT_EQ(attr, 0x9C);  // bright red, blue background, blink
  EXPECT_EQ(caller.cursor().row + 1, screenWhereY());
  EXPECT_EQ(caller.cursor().col + 1, screenWhereX());
}

// libvterm, like xterm, leaves the cursor where it was on "ESC[2J"; a BBS terminal homes it. Both must
// draw what follows a clear at the top left.
TEST_F(OutputTest, ClearScreenHomesTheCursorOnEveryTerminal) {
  useShipped();
  gotoXY(30, 12, ctx);
  writeText("old", ctx);
  take();
  clearScreen(ctx);
  EXPECT_EQ(take(), "\x1b[2J\x1b[1;1H");
  writeText("Title", ctx);
  EXPECT_EQ(caller.rowText(1).substr(0, 6), "Title ");
  EXPECT_EQ(screenText(1, 5, 1), "Title");
  // An empty row 12 shows both that "old" is gone and that the title was not drawn at the former
  // cursor position.
  EXPECT_EQ(caller.rowText(12), std::string(80, ' '));
}

TEST_F(OutputTest, GotoXYSendsZeroButMovesLocallyToOne) {
  useShipped();
  screenGotoXY(30, 10);
  gotoXY(0, 0, ctx);
  // The bytes carry the zeros unchanged, while the local cursor is held to the first column and
  // row.
  EXPECT_EQ(take(), "\x1b[0;0H");
  EXPECT_EQ(screenWhereX(), 1);
  EXPECT_EQ(screenWhereY(), 1);
  gotoXY(80, 24, ctx);
  EXPECT_EQ(take(), "\x1b[24;80H");
}

TEST_F(OutputTest, ByteCoordinatesColumnFirst) {
  ctx.emulation.leadIn = "\x1bY";
  ctx.emulation.coordOffset = 31;
  ctx.emulation.columnFirst = true;
  ctx.emulation.cursorTemplate = "\xE0\xE1";
  gotoXY(5, 3, ctx);
  // Each coordinate goes out as one byte with the offset added, column first: 5 + 31 is 36 and 3 +
  // 31 is 34.
  EXPECT_EQ(take(), std::string("\x1bY") + char(36) + char(34));
  EXPECT_EQ(screenWhereX(), 5);
  EXPECT_EQ(screenWhereY(), 3);
}

TEST_F(OutputTest, SetColourWithABareTemplate) {
  ctx.emulation.leadIn = "\x1b[";
  ctx.emulation.colourTemplate = "\xE0\xE1m";
  setColour(14, 1, ctx);
  // The template has no separators, yet the parameters come out separated. Colour 14 is yellow
  // with intensity, "33;1", and background 1 is "44"; background 12 below becomes red "41"
  // followed by "5" for blink.
  EXPECT_EQ(take(), "\x1b[33;1;44m");
  EXPECT_EQ(screenAttribute(), 0x1E);
  setColour(2, 12, ctx);
  EXPECT_EQ(take(), "\x1b[32;41;5m");
  EXPECT_EQ(screenAttribute() & 0x80, 0x80);
}

// The context starts with an empty description, so each operation has to skip the local screen as
// well, or the two screens would drift apart. The cursor stays at column 10, just after "abc".
TEST_F(OutputTest, MissingCapabilitiesDoNothingOnEitherScreen) {
  screenGotoXY(7, 7);
  screenWriteText("abc");
  gotoXY(1, 1, ctx);
  setColour(14, 1, ctx);
  clearScreen(ctx);
  clearLine(ctx);
  clearToTop(ctx);
  clearToBottom(ctx);
  deleteLine(ctx);
  EXPECT_EQ(sent, "");
  EXPECT_EQ(screenWhereX(), 10);
  EXPECT_EQ(screenText(7, 9, 7), "abc");
  EXPECT_EQ(screenAttribute(), kDefaultAttribute);
  useShipped();
  ctx.colourEnabled = false;
  setColour(14, 1, ctx);
  EXPECT_EQ(sent, "");
}

TEST_F(OutputTest, DeleteLineSendsTheScrollCommand) {
  ctx.emulation.scrollLeadIn = "\x16\x0a";
  ctx.emulation.deleteLineFlag = true;
  screenPutText(1, 5, "five", 7);
  screenPutText(1, 6, "six", 7);
  screenGotoXY(3, 5);
  deleteLine(ctx);
  EXPECT_EQ(take(), std::string("\x16\x0a\x01\x05\x01\x32\x50", 7));
  // Row 6 moved up to row 5. The blank after "six" shows that the last letter of "five" went too.
  EXPECT_EQ(screenText(1, 4, 5), "six ");
  EXPECT_EQ(screenWhereX(), 3);
}

TEST_F(OutputTest, LocalRunSendsNothing) {
  useShipped();
  ctx.isLocal = true;
  writeText("local", ctx);
  sendRemote("remote", ctx);
  gotoXY(3, 3, ctx);
  EXPECT_EQ(sent, "");
  EXPECT_EQ(screenText(1, 5, 1), "local");
  EXPECT_EQ(screenWhereY(), 3);
  // Unlike writeText, sendRemote is for the caller alone, so on a local run the text goes nowhere
  // and the cursor stays in column 3.
  sendRemote("x", ctx);
  EXPECT_EQ(screenWhereX(), 3);  // the local screen is not touched
}

TEST_F(OutputTest, SetUpLinkFallsBackToLocalWhenThePortDoesNotOpen) {
  DoorConfig config;
  config.userName = "John Smith";
  ctx = DoorContext{};
  // Stale values that setUpLink has to clear for the new visit.
  ctx.hangUp = true;
  ctx.emulation.leadIn = "x";
  setUpLink(5, 115200, config, false, 3, ctx);  // COM5 without a Comport.dta cannot open
  EXPECT_TRUE(ctx.isLocal);
  EXPECT_EQ(ctx.comPort, 0);
  EXPECT_EQ(ctx.lineSpeed, 115200);
  // The shown speed keeps only the low 16 bits: 115200 - 65536 = 49664.
  EXPECT_EQ(ctx.shownSpeed, 115200 & 0xFFFF);
  EXPECT_EQ(ctx.nodeNumber, 3);
  EXPECT_EQ(ctx.config.userName, "John Smith");
  EXPECT_TRUE(ctx.colourEnabled);
  EXPECT_TRUE(ctx.hotKeys);
  EXPECT_FALSE(ctx.hangUp);
  EXPECT_FALSE(ctx.chatRequested);
  EXPECT_TRUE(ctx.emulation.leadIn.empty());
}

TEST_F(OutputTest, DetectAnsi) {
  useShipped();
  std::deque<uint8_t> input;
  // The first function tells whether a byte is waiting, the second takes it from the queue.
  setRemoteSource({[&] { return !input.empty(); },
                   [&] {
                     uint8_t b = input.front();
                     input.pop_front();
                     return b;
                   }});
  // Typed characters ahead of the cursor report must not spoil the detection.
  for (char c : std::string("xy\x1b[24;80R")) input.push_back(static_cast<uint8_t>(c));
  int64_t start = env.monotonicMs();
  EXPECT_TRUE(detectAnsi(ctx));
  EXPECT_EQ(take(), "\x1b[6n");
  EXPECT_LT(env.monotonicMs() - start, 1000);

  start = env.monotonicMs();
  EXPECT_FALSE(detectAnsi(ctx));  // silence: gives up after five changes of the seconds
  int64_t waited = env.monotonicMs() - start;
  // The wait ends on changes of the seconds, so its length depends on where within a second it
  // began; hence a range instead of one figure.
  EXPECT_GE(waited, 4500);
  EXPECT_LE(waited, 6000);

  ctx.isLocal = true;
  input.assign({27, '['});
  EXPECT_FALSE(detectAnsi(ctx));  // a local run reads nothing
  EXPECT_EQ(input.size(), 2u);
}

TEST_F(OutputTest, PlayTuneGoesWhereTheSoundSwitchesSay) {
  useShipped();
  int tones = 0;
  setSpeakerListener([&](int, int) { ++tones; });
  const std::string tune = "\x1b[MFT64L32O3C\x0e";
  // The caller's bytes follow ansiSound alone and the local tones follow the flag file alone. The
  // tune has a single note, so one tone means it was played once.
  struct Case {
    bool localSound, ansiSound;
    bool remote;
    int tones;
  } cases[] = {{true, true, true, 1}, {false, true, true, 0}, {true, false, false, 1}, {false, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.localSound) + std::to_string(c.ansiSound));
    env.writeFile("LOCSND.FLG", c.localSound ? "1" : "0");
    ctx.ansiSound = c.ansiSound;
    tones = 0;
    playTune(tune, ctx);
    EXPECT_EQ(take(), c.remote ? tune : "");
    EXPECT_EQ(tones, c.tones);
  }
  // No flag file, or one that holds no 1: no local sound.
  ctx.ansiSound = false;
  // The content is taken as a number with blanks around it allowed: "01" counts as 1, but "11" and
  // "x1" do not.
  const std::pair<const char*, int> flags[] = {{"", 0}, {"2", 0}, {"x1", 0}, {"11", 0}, {" 1 \r\n", 1}, {"01", 1}};
  for (const auto& [content, want] : flags) {
    env.writeFile("LocSnd.Flg", content);
    tones = 0;
    playTune(tune, ctx);
    EXPECT_EQ(tones, want) << content;
  }
}

TEST_F(OutputTest, ShowTextFileWritesLinesWithBreaksBetween) {
  useShipped();
  showTextFile("NOFILE.ANS", ctx);
  EXPECT_EQ(sent, "");
  env.writeFile("PIC.ANS", "one\r\ntwo\nthree");
  showTextFile("pic.ans", ctx);
  // A lone line feed goes out as a full CR LF, and the last line gets no break after it.
  EXPECT_EQ(take(), "one\r\ntwo\r\nthree");
  env.writeFile("PIC.ANS", "one\r\ntwo\r\n\x1a garbage after the end");
  showTextFile("PIC.ANS", ctx);
  // Byte 0x1A ends the text, and the break in front of it is not sent either.
  EXPECT_EQ(take(), "one\r\ntwo");
}

TEST_F(OutputTest, AnyBytesInAFileAreSafe) {
  useShipped();
  // Puts together NULs, a parameter of 70000 digits, a very long line, a tune longer than the
  // collecting limit and an ESC as the last byte. The NULs need the explicit length of 3.
  std::string nasty = std::string("\0\0\x1b", 3) + "\r\n\x1b[" + std::string(70000, '9') + "\r\n" +
                      std::string(100000, '\xDB') + "\n\x1b[M" + std::string(500, 'C') + "\n\x1b\x1b[1;1H\x07" +
                      std::string(1, '\x0e') + "\x1b";
  env.writeFile("NASTY.ANS", nasty);
  setSpeakerListener([](int, int) {});
  showTextFile("NASTY.ANS", ctx);
  EXPECT_GE(screenWhereX(), 1);
  EXPECT_LE(screenWhereX(), 80);
  EXPECT_GE(screenWhereY(), 1);
  EXPECT_LE(screenWhereY(), 24);
  renderText("\x1b[0m");
  writeText("after", ctx);
}

std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST_F(OutputTest, PagedDisplayAsksAfterTwentyBreaks) {
  useShipped();
  env.writeFile("T20.TXT", numberedLines(20));
  showTextFilePaged("T20.TXT", ctx);
  std::string out = take();
  EXPECT_EQ(count(out, " More "), 0);
  EXPECT_NE(out.find("line 20"), std::string::npos);

  // The visit ends at the question: the display stops there.
  env.writeFile("T21.TXT", numberedLines(41));
  ctx.hangUp = true;
  showTextFilePaged("T21.TXT", ctx);
  out = take();
  EXPECT_EQ(count(out, " More "), 1);
  EXPECT_NE(out.find("line 20\r\n\x1b[0;37;1;40m\r\n More "), std::string::npos) << out;
  EXPECT_EQ(out.find("line 21"), std::string::npos);
}

TEST_F(OutputTest, ShowFileSectionShowsOneSection) {
  useShipped();
  const std::string mark = "\xAB\xAC";
  // A section is a line with its number, its text, and a line with the mark. The block without a
  // number has to be passed over for section 3 to be found.
  env.writeFile("HELP.TXT", "1\r\nfirst a\r\nfirst b\r\n" + mark + "\r\n\r\n2\r\nsecond a\r\nsecond b\r\n" + mark +
                                "\r\nnot a number\r\nskipped\r\n" + mark + "\r\n3\r\nthird\r\n");
  showFileSection("HELP.TXT", 2, ctx);
  // The break after "second b" is sent because the mark line still follows it.
  EXPECT_EQ(take(), "second a\r\nsecond b\r\n");
  showFileSection("HELP.TXT", 3, ctx);  // no end mark: no break after the file's last line
  EXPECT_EQ(take(), "third");
  showFileSection("HELP.TXT", 9, ctx);
  EXPECT_EQ(take(), "");
  showFileSection("NONE.TXT", 1, ctx);
  EXPECT_EQ(take(), "");
}

}  // namespace
}  // namespace vt
