// The news file at its working size: showing a five-day file of 10,000 lines (all read, parsed and
// painted to a screen that answers "yes" to every "More"), and appending lines.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/news.h"
#include "tests/support/quiet_screen.h"

namespace {

class CountingScreen : public vt::testing::QuietScreen {
 public:
  std::size_t bytes = 0;
  void write(std::string_view t) override { bytes += t.size(); }
  void writeLine(std::string_view t) override { bytes += t.size() + 2; }
};

struct GameDir {
  GameDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-news-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    env = vt::newPosixEnv(dir);
    vt::setEnv(env.get());
  }
  ~GameDir() {
    vt::setEnv(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<vt::Env> env;
};

// 10,000 lines over the last five days, in galaxies that change every few lines.
void writeFiveDayFile() {
  vt::WallTime t = vt::env().now();
  std::vector<std::string> lines;
  for (int i = 0; i < 10000; ++i) {
    int daysAgo = 4 - i * 5 / 10000;
    int day = t.day - daysAgo;
    if (day < 1) day += 30;
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", t.month, day, t.year % 100);
    lines.push_back(vt::formatNewsLine({date, 1 + i % 50, -2, 1 + i % 9, 1 + i % 4, 1 + (i / 3) % 100}));
  }
  vt::writeTextLines("Vt4471.Nws", lines);
}

vt::NewsNames names() {
  vt::NewsNames n;
  n.owner = [](int c) { return "Player " + std::to_string(c); };
  n.galaxy = [](int g) { return "The Galaxy " + std::to_string(g) + "            "; };
  n.kind = [](int k) { return std::string("Planet"); };
  n.item = [](int) { return std::string("Ore"); };
  n.itemColour = [](int) { return 14; };
  n.alliance = [](int a) { return "Alliance " + std::to_string(a); };
  n.hallOfFame = [](int) { return std::string("Winner"); };
  return n;
}

void BM_ShowNewsFiveDayFile(benchmark::State& state) {
  GameDir game;
  writeFiveDayFile();
  vt::NewsNames n = names();
  for (auto _ : state) {
    CountingScreen screen;
    vt::showNewsOn(static_cast<int>(state.range(0)), n, screen);
    benchmark::DoNotOptimize(screen.bytes);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShowNewsFiveDayFile)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The showing that also drops the oldest day: the file is rewritten each time.
void BM_ShowNewsWithTrim(benchmark::State& state) {
  GameDir game;
  writeFiveDayFile();
  vt::NewsNames n = names();
  for (auto _ : state) {
    state.PauseTiming();
    vt::appendTextLines("Vt4471.Nws", {"01/01/01 0 0 5 4 1 "});
    state.ResumeTiming();
    CountingScreen screen;
    vt::showNewsOn(3, n, screen);
  }
}
BENCHMARK(BM_ShowNewsWithTrim)->Unit(benchmark::kMillisecond);

void BM_AppendNews(benchmark::State& state) {
  GameDir game;
  writeFiveDayFile();
  for (auto _ : state) vt::appendNews(3, -2, 2, 4, 17);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendNews);

}  // namespace
