/*
 * Interprets a byte stream as ANSI terminal output and turns it into cursor moves, attribute
 * changes and writes on the local screen. renderChar dispatches on the state held in g_renderer:
 * plain bytes go to writeNormal, while parameter bytes gather in sequenceText until a final byte
 * sends them to perform. In music mode the gathered notes go through endMusic to playMusicString
 * instead. The parameter readers eat sequenceText from the front, so they have to run in the order
 * the parameters arrive, and the text is cleared only after they are done.
 */
#include "door/local_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/local_screen.h"
#include "platform/speaker.h"
#include "platform/terminal_painter.h"

namespace vt {

namespace {

RendererState g_renderer;

constexpr std::size_t kMaxSequence = 255;
constexpr int kNumberLimit = 65535;  // larger numbers saturate: a sequence never overflows

// ANSI colour number (red in bit 0) to the PC's (blue in bit 0).
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters past the limit are dropped while the sequence itself goes on, so its final byte still
// acts on the parameters that fitted.
void append(char c) {
  if (g_renderer.sequenceText.size() < kMaxSequence) g_renderer.sequenceText += c;
}

// The mask keeps blink (bit 7) and the foreground (bits 0 to 3) and zeroes background bits 4 to 6:
// 0x1F becomes 0x0F.
void backgroundBlack() { screenSetAttribute(screenAttribute() & 0x8F); }

void clearWindow() {
  backgroundBlack();
  screenClearWindow();
}

// Applies the codes from left to right to the current attribute and sets the result once. From
// 0x07, "1;33" gives 0x0F and then 0x0E. Unknown codes are consumed without effect. The text is a
// copy, so the caller's string stays whole.
void setAttributes(std::string text) {
  // A sequence without parameters means reset, so the loop needs one 0 to work on.
  if (text.empty()) text.assign(1, '0');
  uint8_t a = screenAttribute();
  // This ends because takeNumber removes at least one character from a text that is not empty.
  while (!text.empty()) {
    int n = takeNumber(text);
    if (n == 0) {
      a = kDefaultAttribute;
    } else if (n == 1) {
      a |= 0x08;
    } else if (n == 5) {
      a |= 0x80;
    } else if (n == 7) {
      // Reverse swaps the two three-bit colours and keeps blink, but the intensity bit is lost:
      // 0x1E becomes 0x61.
      uint8_t fg = a & 0x07, bg = (a >> 4) & 0x07;
      a = static_cast<uint8_t>((a & 0x80) | (fg << 4) | bg);
    } else if (n >= 30 && n <= 37) {
      a = static_cast<uint8_t>((a & 0xF8) | kAnsiToPc[n - 30]);
    } else if (n >= 40 && n <= 47) {
      a = static_cast<uint8_t>((a & 0x8F) | (kAnsiToPc[n - 40] << 4));
    }
  }
  screenSetAttribute(a);
}

void perform(char final) {
  std::string& text = g_renderer.sequenceText;
  int x = screenWhereX(), y = screenWhereY();
  // A missing or zero count moves by one. Each call consumes a number from the sequence text.
  auto count = [&] {
    int n = takeNumber(text);
    return n == 0 ? 1 : n;
  };
  switch (final) {
    case 'A':
      screenGotoXY(x, std::max(1, y - count()));
      break;
    case 'B':
      screenGotoXY(x, std::min(kScreenRows, y + count()));
      break;
    case 'C':
      screenGotoXY(std::min(kScreenColumns, x + count()), y);
      break;
    case 'D':
      screenGotoXY(std::max(1, x - count()), y);
      break;
    case 'H':
    case 'f': {
      // The declarators are evaluated in order, so the row is taken first: "5;10" gives row 5 and
      // column 10.
      int r = takeNumber(text), c = takeNumber(text);
      if (r == 0) r = 1;
      if (c == 0) c = 1;
      screenGotoXY(std::min(c, kScreenColumns), std::min(r, kScreenRows));
      break;
    }
    case 'J':
      clearWindow();
      break;
    case 'K':
      screenClearToEndOfLine();
      break;
    case 'm':
      setAttributes(text);
      break;
    case 's':
      g_renderer.savedColumn = static_cast<uint8_t>(x);
      g_renderer.savedRow = static_cast<uint8_t>(y);
      break;
    case 'u':
      screenGotoXY(g_renderer.savedColumn, g_renderer.savedRow);
      break;
    default:
      break;
  }
}

void writeNormal(uint8_t ch) {
  switch (ch) {
    case 0:
      return;
    case 7:
      paintNow();
      speakerTone(2000, 50);
      return;
    case 8:
      // In column 1 a backspace is ignored, so it cannot reach into the row above.
      if (screenWhereX() >= 2) {
        screenWriteChar(8);
        screenPutAtCursor(' ');
      }
      return;
    case 9:
      // Tab stops lie at multiples of eight: column 3 goes to 8, and column 8 goes to 16.
      screenGotoXY((screenWhereX() / 8 + 1) * 8, screenWhereY());
      return;
    case 11:
      screenGotoXY(1, 1);
      return;
    case 12:
      clearWindow();
      return;
    case 10:
    case 13:
      screenWriteChar(ch);
      return;
    case 27:
      g_renderer.state = RenderState::EscapeSeen;
      return;
    default: {
      screenWriteChar(ch);
      // The write wrapped: back to the last column of the row above.
      if (screenWhereX() == 1) screenGotoXY(kScreenColumns, std::max(1, screenWhereY() - 1));
    }
  }
}

// The string is moved out and the state reset before playing, so the renderer is already back to
// normal text when the tune starts. The clear is needed because a moved-from string may still hold
// something.
void endMusic() {
  std::string music = std::move(g_renderer.sequenceText);
  g_renderer.sequenceText.clear();
  g_renderer.musicMode = false;
  g_renderer.state = RenderState::Normal;
  playMusicString(music);
}

// Byte 14 ends the tune. Only digits and the letters the player knows are kept; other bytes
// vanish.
void collectMusic(uint8_t ch) {
  if (ch == 14) {
    endMusic();
  } else if (ch == 27) {
    endMusic();
    // This has to follow endMusic, which sets the state to Normal; otherwise the escape that cut
    // the tune short would be lost.
    g_renderer.state = RenderState::EscapeSeen;
  } else if (isDigit(ch) || (ch >= 'A' && ch <= 'G') || (ch >= 'L' && ch <= 'P') || ch == 'T') {
    append(static_cast<char>(ch));
  }
}

// The number after a music command letter (0 when none follows).
int musicNumber(std::string_view s, std::size_t& i) {
  int n = 0;
  while (i < s.size() && isDigit(s[i])) {
    n = std::min(kNumberLimit, n * 10 + (s[i] - '0'));
    ++i;
  }
  return n;
}

// The negated test also turns a NaN into 0, and the cap keeps the rounded value inside an int.
int roundMs(double ms) {
  if (!(ms > 0)) return 0;
  return static_cast<int>(std::lround(std::min(ms, 1e9)));
}

}  // namespace

RendererState& rendererState() { return g_renderer; }

void resetRenderer() { g_renderer = RendererState{}; }

int takeNumber(std::string& text) {
  if (text.empty()) return 0;
  // At most one separator is dropped, so an empty parameter reads as 0: "1;;5" yields 1, 0 and 5
  // over three calls.
  std::size_t i = isDigit(text[0]) ? 0 : 1;
  int n = 0;
  while (i < text.size() && isDigit(text[i])) {
    n = std::min(kNumberLimit, n * 10 + (text[i] - '0'));
    ++i;
  }
  text.erase(0, i);
  return n;
}

void playMusicString(std::string_view s) {
  static constexpr int kBase[7] = {55, 62, 33, 36, 41, 43, 49};  // A B C D E F G
  int tempo = 64, length = 64, octave = 0;
  paintNow();
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i++];
    if (c == 'M') {
      // The letter after M belongs to it; without the skip, "MF" would sound an F.
      if (i < s.size()) ++i;
    } else if (c == 'T') {
      tempo = musicNumber(s, i);
    } else if (c == 'L') {
      length = musicNumber(s, i);
    } else if (c == 'O') {
      octave = musicNumber(s, i);
    } else if (c == 'P') {
      int p = musicNumber(s, i);
      // A tempo of 0 would divide by zero: such a pause takes no time.
      speakerRest(tempo > 0 ? roundMs(static_cast<double>(p) / tempo * 250.0) : 0);
    } else if (c >= 'A' && c <= 'G') {
      // The base pitch is doubled octave + 1 times: A in octave 3 is 55 * 16 = 880 Hz.
      double hz = kBase[c - 'A'] * std::pow(2.0, std::min(octave, 20) + 1);
      // Length 32 at tempo 64 gives 16 / 33 * 192, about 93 ms. The + 1 keeps a length of 0 from
      // dividing by zero, and a tempo of 256 or more gives 0 ms.
      int ms = roundMs(16.0 / (length + 1) * (256 - tempo));
      int freq = static_cast<int>(std::min(hz, 1e6));
      if (freq > 0) {
        speakerTone(freq, ms);
      } else {
        speakerRest(ms);
      }
    }
  }
}

void renderChar(uint8_t ch) {
  switch (g_renderer.state) {
    case RenderState::Normal:
      writeNormal(ch);
      return;
    case RenderState::EscapeSeen:
      if (ch == '[') {
        g_renderer.state = RenderState::InSequence;
        g_renderer.sequenceText.clear();
      } else if (ch != 27) {
        g_renderer.state = RenderState::Normal;
      }
      return;
    case RenderState::InSequence:
      if (g_renderer.musicMode) {
        collectMusic(ch);
      } else if (isDigit(ch) || ch == ';') {
        append(static_cast<char>(ch));
      } else if (ch == 27) {
        // An interrupted sequence starts over.
        g_renderer.state = RenderState::EscapeSeen;
        g_renderer.sequenceText.clear();
      } else if (ch == 'M') {
        g_renderer.musicMode = true;
        // The M goes back in front because the player reads it and the next letter as a pair.
        g_renderer.sequenceText.assign(1, 'M');
      } else {
        perform(static_cast<char>(ch));
        g_renderer.state = RenderState::Normal;
        g_renderer.sequenceText.clear();
      }
      return;
  }
}

void renderText(std::string_view text) {
  for (char c : text) renderChar(static_cast<uint8_t>(c));
}

}  // namespace vt
