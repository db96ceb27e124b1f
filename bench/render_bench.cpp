// Speed of the local screen path: bytes per second from writeText into the local screen memory, and the
// bytes the painter sends to the sysop's terminal for a full redraw and for a one-cell change.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "door/local_renderer.h"
#include "door/output.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace {

// A screenful of the kind the game sends: colour changes, cursor moves, box drawing and text.
std::string typicalScreen() {
  std::string s = "\x1b[2J";
  for (int row = 1; row <= 24; ++row) {
    // Each row is placed by its own cursor move and ends with an erase to the end of the line, so
    // no line feed is sent and the screen does not scroll. The colour digit is row % 8: row 9
    // gives 1, so the sequence ends in 31m.
    s += "\x1b[" + std::to_string(row) + ";1H\x1b[0;1;3" + std::to_string(row % 8) + "m\xBA ";
    s += "\x1b[0;36mSector " + std::to_string(row * 17) + " \x1b[1;33m\xC4\xC4\xC4\xC4 ";
    s += "\x1b[0;37mThe quick brown fox jumps over the lazy dog.\x1b[K";
  }
  return s;
}

void BM_WriteTextToLocalScreen(benchmark::State& state) {
  vt::resetLocalScreen();
  vt::resetRenderer();
  vt::DoorContext ctx;
  ctx.isLocal = true;
  const std::string text = typicalScreen();
  // The text opens with a clear, so each pass starts from a blank screen whatever the last one
  // left.
  for (auto _ : state) {
    vt::writeText(text, ctx);
    benchmark::DoNotOptimize(vt::localScreen().cells[0]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WriteTextToLocalScreen);

void BM_PlainTextToLocalScreen(benchmark::State& state) {
  vt::resetLocalScreen();
  vt::resetRenderer();
  vt::DoorContext ctx;
  ctx.isLocal = true;
  std::string text;
  // 78 letters and CR LF make 80 bytes a line, 1,920 a pass. Nothing here moves the cursor home,
  // so a pass goes on from where the last one ended.
  for (int i = 0; i < 24; ++i) text += std::string(78, 'a' + i % 26) + "\r\n";
  for (auto _ : state) vt::writeText(text, ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainTextToLocalScreen);

void fillRandom(uint32_t seed) {
  // A fixed seed repeats the same generator sequence in each run, which keeps the worst-case byte
  // count comparable.
  std::mt19937 rng(seed);
  for (int r = 1; r <= vt::kScreenRows; ++r)
    for (int c = 1; c <= vt::kScreenColumns; ++c)
      vt::screenPut(c, r, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
}

void fullRedraw(benchmark::State& state, bool typical) {
  vt::resetLocalScreen();
  vt::resetRenderer();
  if (typical) {
    vt::renderText(typicalScreen());
  } else {
    fillRandom(1);
  }
  vt::ScreenPainter painter;
  std::string out;
  for (auto _ : state) {
    // The screen stays the same throughout the loop, so this call is what makes each update a full
    // redraw.
    painter.invalidate();
    out.clear();
    painter.update(vt::localScreen(), out);
    benchmark::DoNotOptimize(out.data());
  }
  // out is cleared before each update, so this is the size of the last redraw alone. The
  // throughput below multiplies it by the iterations, which relies on each redraw having the same
  // size.
  state.counters["bytes_sent"] = static_cast<double>(out.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

void BM_PainterFullRedrawTypical(benchmark::State& state) { fullRedraw(state, true); }
BENCHMARK(BM_PainterFullRedrawTypical);

void BM_PainterFullRedrawWorstCase(benchmark::State& state) { fullRedraw(state, false); }
BENCHMARK(BM_PainterFullRedrawWorstCase);

void BM_PainterOneCellChange(benchmark::State& state) {
  vt::resetLocalScreen();
  vt::renderText(typicalScreen());
  vt::ScreenPainter painter;
  std::string out;
  // This first update brings the painter level with the screen outside the timing; otherwise the
  // first pass would also send the whole picture.
  painter.update(vt::localScreen(), out);
  uint8_t ch = 'A';
  for (auto _ : state) {
    vt::screenPut(40, 12, ch, 0x1E);
    // The letter runs from A to Z and starts again, so each pass puts a different character in the
    // cell than the one before. The same letter twice would leave nothing to repaint.
    ch = ch == 'Z' ? 'A' : ch + 1;
    out.clear();
    painter.update(vt::localScreen(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_sent"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PainterOneCellChange);

void BM_PainterTypingOneCharacter(benchmark::State& state) {
  // An echoed key: one new character and the cursor one column further.
  vt::resetLocalScreen();
  vt::renderText(typicalScreen());
  vt::screenGotoXY(1, 24);
  vt::ScreenPainter painter;
  std::string out;
  painter.update(vt::localScreen(), out);
  for (auto _ : state) {
    vt::renderChar('x');
    // Going back at column 70 keeps the typing clear of the right edge and of a wrap on the bottom
    // line. From column 1, the 69th character brings the cursor there.
    if (vt::screenWhereX() >= 70) vt::screenGotoXY(1, 24);
    out.clear();
    painter.update(vt::localScreen(), out);
  }
  state.counters["bytes_sent"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PainterTypingOneCharacter);

}  // namespace
