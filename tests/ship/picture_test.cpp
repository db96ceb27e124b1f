// The shipped object pictures: every section present and terminated, drawn inside the viewscreen from
// its picture row, and each erase section blanking exactly the cells its draw section drew. Also the
// guard that keeps a damaged picture file inside the viewscreen.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/dos_text.h"
#include "ship/console_geometry.h"
#include "ship/picture_file.h"

namespace vt {
namespace {

std::string readAsset(const std::string& name) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What one section writes, interpreted strictly: only printable characters, CR LF between lines, and
// the colour and cursor-forward sequences are allowed.
struct Drawn {
  std::map<std::pair<int, int>, uint8_t> cells;  // (column, row) -> character
  std::string error;
};

Drawn interpret(const std::vector<std::string>& lines, int startColumn, int startRow) {
  Drawn d;
  int row = startRow;
  for (std::size_t li = 0; li < lines.size(); ++li, ++row) {
    int column = li == 0 ? startColumn : 1;
    const std::string& line = lines[li];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const uint8_t ch = static_cast<uint8_t>(line[i]);
      if (ch == 27) {
        std::size_t j = i + 1;
        if (j >= line.size() || line[j] != '[') return d.error = "stray escape", d;
        ++j;
        std::string params;
        while (j < line.size() && (isdigit(static_cast<unsigned char>(line[j])) || line[j] == ';')) params += line[j++];
        if (j >= line.size()) return d.error = "unterminated sequence", d;
        if (line[j] == 'C') column += params.empty() ? 1 : std::stoi(params);
        else if (line[j] != 'm') return d.error = std::string("sequence ") + line[j], d;
        i = j;
        continue;
      }
      if (ch < 32 || ch == 127) return d.error = "control character " + std::to_string(ch), d;
      d.cells[{column, row}] = ch;
      ++column;
    }
  }
  return d;
}

bool insideView(const std::pair<int, int>& cell, int topRow) {
  return cell.first >= console::kInsideLeft && cell.first <= console::kInsideRight && cell.second >= topRow &&
         cell.second <= console::kInsideBottom;
}

struct PictureFile {
  const char* name;
  int blocks;
  int row;
};

TEST(ShippedPictures, SectionsDrawInsideTheViewscreenAndEraseExactly) {
  const PictureFile files[] = {{"Ship.ans", 6, 6},  {"Port.ans", 1, 6},  {"StarBase.ans", 1, 6}, {"Planet.ans", 2, 4},
                               {"Mine.ans", 1, 6},  {"Probe.ans", 1, 6}, {"Seeker.ans", 1, 6}};
  const PictureWindow window{console::kInsideLeft, console::kInsideRight, console::kInsideTop, console::kInsideBottom};
  for (const PictureFile& f : files) {
    SCOPED_TRACE(f.name);
    const std::vector<std::string> lines = splitTextLines(readAsset(f.name));
    ASSERT_FALSE(lines.empty());
    // Every section is numbered, terminated by the end mark, and appears exactly once, in order.
    int expected = 1;
    for (std::size_t i = 0; i < lines.size(); ++expected) {
      ASSERT_EQ(lines[i], std::to_string(expected)) << "line " << i;
      ++i;
      while (i < lines.size() && lines[i] != "\xAB\xAC") {
        EXPECT_LE(lines[i].size(), 255u);
        ++i;
      }
      ASSERT_LT(i, lines.size()) << "section " << expected << " is not terminated";
      ++i;
    }
    EXPECT_EQ(expected - 1, 12 * f.blocks);

    for (int block = 0; block < f.blocks; ++block) {
      for (int code : {1, 2, 3, 7, 8, 9}) {
        const int number = code + 12 * block;
        SCOPED_TRACE(number);
        auto draw = findPictureSection(lines, number);
        auto erase = findPictureSection(lines, number + 3);
        ASSERT_TRUE(draw && erase);
        const Drawn d = interpret(*draw, 1, f.row);
        const Drawn e = interpret(*erase, 1, f.row);
        ASSERT_EQ(d.error, "");
        ASSERT_EQ(e.error, "");
        ASSERT_FALSE(d.cells.empty());
        // Lines end above the viewscreen's bottom border.
        EXPECT_LE(f.row + static_cast<int>(draw->size()) - 1, console::kInsideBottom);
        for (const auto& [cell, ch] : d.cells) {
          EXPECT_TRUE(insideView(cell, f.row)) << "column " << cell.first << " row " << cell.second;
          EXPECT_NE(ch, ' ') << "the picture paints a blank over the stars";
        }
        std::map<std::pair<int, int>, uint8_t> blanks;
        for (const auto& [cell, ch] : d.cells) blanks[cell] = ' ';
        EXPECT_EQ(e.cells, blanks);
        EXPECT_EQ(erase->size(), draw->size());
        for (const std::string& l : *erase) EXPECT_EQ(l.find('m'), std::string::npos) << "colour in an erase section";
        // The guard passes shipped pictures unchanged.
        EXPECT_EQ(clipPicture(*draw, f.row, 1, window), *draw);
        EXPECT_EQ(clipPicture(*erase, f.row, 1, window), *erase);
      }
    }
  }
}

TEST(ShippedPictures, BlowupFitsTheViewscreenFromItsStart) {
  const std::vector<std::string> lines = splitTextLines(readAsset("Blowup.Ans"));
  ASSERT_FALSE(lines.empty());
  const Drawn d = interpret(lines, 9, 4);
  ASSERT_EQ(d.error, "");
  ASSERT_GT(d.cells.size(), 20u);
  for (const auto& [cell, ch] : d.cells) EXPECT_TRUE(insideView(cell, 4)) << cell.first << "," << cell.second;
}

TEST(PictureFile, FindsSectionsAndSurvivesDamage) {
  const std::vector<std::string> lines = {"1", "a", "\xAB\xAC", "x", "b", "\xAB\xAC", " 3 ", "c", "d", "\xAB\xAC", "4", "e"};
  EXPECT_EQ(findPictureSection(lines, 1), std::vector<std::string>{"a"});
  EXPECT_EQ(findPictureSection(lines, 3), (std::vector<std::string>{"c", "d"}));
  // A section the file ends inside shows what is there; a missing one nothing.
  EXPECT_EQ(findPictureSection(lines, 4), std::vector<std::string>{"e"});
  EXPECT_FALSE(findPictureSection(lines, 2));
  EXPECT_FALSE(findPictureSection(lines, 5));
  EXPECT_FALSE(findPictureSection({}, 1));
}

TEST(PictureFile, ClipKeepsEverythingInsideTheWindow) {
  const PictureWindow w{2, 34, 4, 11};
  const std::string longLine(300, 'X');
  const std::vector<std::string> bad = {
      "X\x1b[5CY",                        // column 1 is the border: skipped, not drawn
      longLine,                           // overlong: cut at column 34
      "\x1b[2J\x1b[10;10H\x1b[1;31mZ\x07\x08\x0d\x0aQ",  // cursor and clear sequences, control bytes
      "\x1b[100CW",                       // far right: dropped
      "\x1b",                             // a lone escape
      "\x1b[12",                          // an unterminated sequence
      "r7", "r8", "r9",                   // rows 12 and below are never reached
  };
  const std::vector<std::string> out = clipPicture(bad, 6, 1, w);
  ASSERT_EQ(out.size(), 6u);  // rows 6..11
  const Drawn d = interpret(out, 1, 6);
  ASSERT_EQ(d.error, "");
  for (const auto& [cell, ch] : d.cells) EXPECT_TRUE(insideView(cell, 4)) << cell.first << "," << cell.second;
  EXPECT_EQ(d.cells.at({7, 6}), 'Y');
  EXPECT_EQ(d.cells.at({34, 7}), 'X');
  EXPECT_EQ(d.cells.count({35, 7}), 0u);
  EXPECT_EQ(d.cells.count({1, 8}), 0u);  // "Z" fell on the border column
  EXPECT_EQ(d.cells.at({2, 8}), 'Q');
  // A picture started above the window loses its top lines' characters but keeps the rows.
  const std::vector<std::string> high = clipPicture({"AB", "CD"}, 3, 1, w);
  ASSERT_EQ(high.size(), 2u);
  EXPECT_EQ(high[0], "");
  EXPECT_EQ(high[1], "\x1b[1CD");
}

}  // namespace
}  // namespace vt
