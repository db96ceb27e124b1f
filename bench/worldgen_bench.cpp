// A full universe: generation in memory alone, and the whole Worldgen run (generate, write the staged
// files with their flushes to disk, move them into place) in a temporary directory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "platform/env.h"
#include "worldgen/command.h"
#include "worldgen/generator.h"

namespace {

void BM_GenerateUniverse(benchmark::State& state) {
  uint64_t seed = 1;
  for (auto _ : state) {
    vt::env().seedRandom(seed++);
    vt::worldgen::Universe u = vt::worldgen::generateUniverse("bench");
    benchmark::DoNotOptimize(u.galaxies.data());
  }
}
BENCHMARK(BM_GenerateUniverse)->Unit(benchmark::kMillisecond);

void BM_FullWorldgenRun(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "vt4471-worldgen-bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::unique_ptr<vt::Env> e = vt::newPosixEnv(dir);
  vt::setEnv(e.get());
  uint64_t seed = 1;
  for (auto _ : state) {
    vt::worldgen::Options o;
    o.seed = seed++;
    std::ostringstream out, err;
    if (vt::worldgen::runWorldgen(o, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  vt::setEnv(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullWorldgenRun)->Unit(benchmark::kMillisecond);

}  // namespace
