/*
 * Shows the pass in two ways: LocalServiceScreen forwards to the local screen and paints, while
 * PlainServiceScreen reduces the text to UTF-8 lines on a stream. The plain one gathers characters
 * in line_ until a line ends and keeps inEscape_ between writes, so an escape sequence may be
 * split across calls. A last unfinished line comes out only through flush, breakLine or endLine.
 */
#include "event/service_screen.h"

#include "door/local_renderer.h"
#include "platform/cp437.h"
#include "platform/env.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace vt {

namespace {
uint8_t onBlack(int colour) { return static_cast<uint8_t>(colour & 0x0F); }
}  // namespace

void LocalServiceScreen::clearScreen(int colour) {
  screenSetWindow(1, 1, kScreenColumns, kScreenRows);
  screenSetAttribute(onBlack(colour));
  screenClearWindow();
  paintIfDue();
}

void LocalServiceScreen::gotoXY(int column, int row) { screenGotoXY(column, row); }
void LocalServiceScreen::setColour(int colour) { screenSetAttribute(onBlack(colour)); }

void LocalServiceScreen::write(std::string_view text) {
  renderText(text);
  paintIfDue();
}

void LocalServiceScreen::endLine() { write("\r\n"); }

void LocalServiceScreen::setWindow(int left, int top, int right, int bottom) {
  screenSetWindow(left, top, right, bottom);
}

void LocalServiceScreen::clearWindow() {
  screenClearWindow();
  paintIfDue();
}

void LocalServiceScreen::pause(int ms) {
  if (!painterActive()) return;
  paintNow();
  env().sleepMs(ms);
}

void LocalServiceScreen::flush() { paintNow(); }

void PlainServiceScreen::write(std::string_view text) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (inEscape_) {
      // '[' is in the range of final bytes but here opens the sequence, so ESC[1;33m is skipped up
      // to and including the 'm'.
      if (c >= 0x40 && c <= 0x7E && c != '[') inEscape_ = false;
      continue;
    }
    // Other control bytes match no branch and are dropped, so "\r\n" ends just one line.
    if (c == 0x1B) inEscape_ = true;
    else if (c == '\n') endLine();
    else if (c >= 128) line_ += cp437Utf8(c);
    else if (c >= 32 && c != 127) line_ += static_cast<char>(c);
  }
}

void PlainServiceScreen::endLine() {
  // Trailing blanks only pad the screen's fields.
  while (!line_.empty() && line_.back() == ' ') line_.pop_back();
  std::fputs(line_.c_str(), out_);
  std::fputc('\n', out_);
  line_.clear();
}

void PlainServiceScreen::breakLine() {
  if (!line_.empty()) endLine();
}

void PlainServiceScreen::flush() {
  breakLine();
  std::fflush(out_);
}

}  // namespace vt
