// Steps past an object as the caller's terminal shows them, on a code page 437 BBS terminal (the
// cursor homes on a clear) and on an xterm-type UTF-8 terminal (it does not): the picture ahead is
// drawn only when it changes, so after every step the viewscreen must show exactly the picture of
// what is ahead now, and nothing of the one before.
#include <map>
#include <string>
#include <utility>

#include "door/link_state.h"
#include "ship/navigation.h"
#include "ship/picture_cache.h"
#include "warship_fixture.h"

namespace vt {
namespace {

class PictureSteps : public Warship, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Warship::SetUp();
    if (utf8()) {
      linkState().port->setUtf8(true);
      screen.setUtf8(true);
    }
  }
  bool utf8() const { return GetParam(); }
  // What the caller receives; a BBS terminal homes its cursor on a clear.
  void look() {
    std::string got = link.callerReads();
    sent += got.size();
    last = got;
    if (!utf8())
      for (std::size_t at = 0; (at = got.find("\x1b[2J", at)) != std::string::npos; at += 4) got.insert(at + 4, "\x1b[H");
    screen.feed(got);
  }
  void step(char key) {
    bool engaged = false, obstacle = false;
    keypadMove(key, engaged, obstacle, ctx);
    look();
  }
  // The cells a picture section's bytes draw (text, colours, cursor-forward moves and line ends).
  static std::map<std::pair<int, int>, char> pictureCells(const std::string& bytes, int row) {
    std::map<std::pair<int, int>, char> cells;
    int column = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r') {
        column = 1;
      } else if (c == '\n') {
        ++row;
      } else if (c == '\x1b') {
        std::size_t j = i + 2;
        int n = 0;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) n = bytes[j++] == ';' ? 0 : n * 10 + (bytes[j - 1] - '0');
        if (j < bytes.size() && bytes[j] == 'C') column += n == 0 ? 1 : n;
        i = j;
      } else {
        cells[{row, column++}] = c;
      }
    }
    return cells;
  }
  // The viewscreen shows the picture of the object ahead (or none), the rest of it blank or stars.
  void expectViewscreen(const std::string& when) {
    std::map<std::pair<int, int>, char> expected;
    const ViewedObject& o = shipView().viewed;
    if (o.onScreen) {
      const std::string* bytes =
          pictureSectionBytes(pictureFileOf(o.kind), drawSection(o.code, o.block), o.pictureRow);
      ASSERT_NE(bytes, nullptr) << when;
      expected = pictureCells(*bytes, o.pictureRow);
    }
    for (int row = 4; row <= 11; ++row) {
      const std::string got = screen.row(row) + std::string(80, ' ');
      for (int column = 2; column <= 34; ++column) {
        const auto it = expected.find({row, column});
        // The code page 437 terminal of the fixture gives the seven low bits of a glyph.
        const char w = it == expected.end() ? ' ' : utf8() ? it->second : static_cast<char>(it->second & 0x7F);
        const char g = got[column - 1];
        if (w != ' ')
          EXPECT_EQ(g, w) << when << ": row " << row << " column " << column;
        else
          EXPECT_TRUE(g == ' ' || g == '.') << when << ": row " << row << " column " << column << " shows " << g;
      }
    }
  }
  std::size_t sent = 0;
  std::string last;
};

TEST_P(PictureSteps, TheViewscreenShowsWhatIsAheadAfterEveryStep) {
  // A port at row 1, column 10; the ship at row 2, column 8, heading east.
  putObject(ObjectKind::Port, 2, 10, 10, owner::kFerrengi, 1000, "Trader Joe");
  board();
  look();
  expectViewscreen("boarding");
  EXPECT_EQ(shipView().viewed.code, 1);
  struct Step {
    char key;
    bool onScreen;
    int code;
  } steps[] = {{'6', true, 7}, {'6', false, 0}, {'6', false, 0}, {'4', true, 9}, {'4', false, 0}, {'6', false, 0}};
  for (const Step& s : steps) {
    step(s.key);
    const std::string when = std::string("key ") + s.key + " to cell " + std::to_string(storeState().Position);
    EXPECT_EQ(shipView().viewed.onScreen, s.onScreen) << when;
    if (s.onScreen) EXPECT_EQ(shipView().viewed.code, s.code) << when << " heading " << storeState().player.Heading;
    expectViewscreen(when);
    EXPECT_EQ(screen.shows("Trader Joe"), s.onScreen) << when;
  }

  // The same object at the same place: the scan sends no picture, the caller still sees it and its
  // announcement.
  for (char key : {'4', '4', '6'}) step(key);
  ASSERT_TRUE(shipView().viewed.onScreen);
  ASSERT_EQ(shipView().viewed.code, 7);
  forwardScan(ctx);
  look();
  const std::string* picture = pictureSectionBytes("Port.ans", drawSection(7, 0), shipView().viewed.pictureRow);
  ASSERT_NE(picture, nullptr);
  if (!utf8()) EXPECT_EQ(last.find(*picture), std::string::npos) << "the picture was sent again";
  expectViewscreen("the same port scanned again");
  EXPECT_TRUE(screen.shows("Trader Joe"));

  // A console drawn again over the cleared screen draws the picture again.
  board();
  look();
  expectViewscreen("the console drawn again");
}

INSTANTIATE_TEST_SUITE_P(Terminals, PictureSteps, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Utf8" : "Cp437"; });

}  // namespace
}  // namespace vt
