/*
 * Finds one numbered section in a picture's text lines and rewrites its lines so that they draw
 * only inside a given window. Both steps work on strings alone, send nothing and keep no state
 * between calls. The clipper follows the cursor column as a terminal would move it, so that what
 * remains of a line keeps its place.
 */
#include "ship/picture_file.h"

#include <charconv>

namespace vt {

namespace {

// The casts are needed where char is signed: byte 171 would compare as a negative number and never
// match.
bool isEndMark(std::string_view line) {
  return line.size() >= 2 && static_cast<uint8_t>(line[0]) == 171 && static_cast<uint8_t>(line[1]) == 172;
}

std::optional<int> sectionNumber(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  int n = 0;
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
  // The whole trimmed line must be the number: " 12 " gives 12, while "12a" and a blank line give
  // nothing.
  if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<std::string>> findPictureSection(const std::vector<std::string>& fileLines, int number) {
  std::size_t i = 0;
  while (i < fileLines.size()) {
    // A section with an unreadable number is still walked to its end mark, so the sections after
    // it stay in step.
    const std::optional<int> n = sectionNumber(fileLines[i]);
    ++i;
    std::vector<std::string> body;
    while (i < fileLines.size() && !isEndMark(fileLines[i])) body.push_back(fileLines[i++]);
    const bool terminated = i < fileLines.size();
    if (terminated) ++i;  // the end mark
    if (n && *n == number) return body;
  }
  return std::nullopt;
}

std::vector<std::string> clipPicture(const std::vector<std::string>& lines, int startRow, int startColumn,
                                     const PictureWindow& w) {
  std::vector<std::string> out;
  int row = startRow;
  for (std::size_t li = 0; li < lines.size(); ++li, ++row) {
    if (row > w.bottom) break;
    const std::string& line = lines[li];
    const bool rowInside = row >= w.top;
    int column = li == 0 ? startColumn : 1;
    std::string text;
    int pendingSkip = 0;  // columns to pass over before the next character that is drawn
    // Skips are gathered and sent only when something follows: with left at 3, "abXY" from column
    // 1 becomes one move of 2 and then "XY".
    auto flushSkip = [&] {
      if (pendingSkip > 0) text += "\x1b[" + std::to_string(pendingSkip) + "C";
      pendingSkip = 0;
    };
    std::size_t i = 0;
    while (i < line.size()) {
      const uint8_t ch = static_cast<uint8_t>(line[i]);
      if (ch == 27) {
        // ESC [ parameters final
        std::size_t j = i + 1;
        if (j >= line.size() || line[j] != '[') { i = j; continue; }
        ++j;
        std::size_t paramsStart = j;
        while (j < line.size() && ((line[j] >= '0' && line[j] <= '9') || line[j] == ';')) ++j;
        if (j >= line.size()) break;  // unterminated sequence: the rest of the line is dropped
        const char final = line[j];
        std::string_view params(line.data() + paramsStart, j - paramsStart);
        if (final == 'm') {
          flushSkip();
          text.append(line, i, j + 1 - i);
        } else if (final == 'C') {
          int n = 0;
          for (char c : params) {
            if (c == ';') break;
            // The cap keeps a long run of digits from overflowing the int.
            n = std::min(n * 10 + (c - '0'), 1000);
          }
          if (n == 0) n = 1;
          // At column 78 a move of 5 stops at 80, so 2 is added to the skip, not 5.
          const int to = std::min(column + n, 80);
          pendingSkip += to - column;
          column = to;
        }
        i = j + 1;
        continue;
      }
      ++i;
      if (ch < 32 || ch == 127) continue;  // control characters would move the cursor unseen
      if (rowInside && column >= w.left && column <= w.right) {
        flushSkip();
        text += static_cast<char>(ch);
      } else if (column < w.left) {
        ++pendingSkip;
      }
      if (column < 80) ++column;
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace vt
