// Speed of the universe store on a real file system: records, numbering, galaxy blocks, the player-table
// save with its merge, and the sweep over all 100 galaxies.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_report.h"
#include "store/store_state.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace vt {
namespace {

// A fresh game directory on the real file system, installed as the process Env.
struct Universe {
  std::string dir;
  // Owns the Env that setEnv receives as a bare pointer, so it must live as long as that pointer
  // is installed.
  std::unique_ptr<Env> posix;
  Universe() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vtbench-XXXXXX";
    dir = ::mkdtemp(tmpl);
    posix = newPosixEnv(dir);
    // This must come before the env() calls below, which create the files through the installed
    // Env.
    setEnv(posix.get());
    resetStoreState();
    setLocalMessageSink([](std::string_view) {});
    env().replaceFile("Galaxy.dta", std::string(kGalaxyFileSize, '\0'));
    // The count here must agree with the 1,000 blank records written to Ship.dta on the next line.
    env().replaceFile("Ship.ndx", "1000\r\n");
    env().replaceFile("Ship.dta", std::string(1000 * ObjectRecord::kSize, '\0'));
  }
  ~Universe() {
    // The members are destroyed after this body, so the global pointer is cleared while posix
    // still exists.
    setEnv(nullptr);
    std::filesystem::remove_all(dir);
  }
};

void BM_RecordRead(benchmark::State& state) {
  Universe u;
  ObjectRecord r;
  int n = 0;
  // Record numbers start at 1: n = 0 reads record 1, n = 999 record 1000, and n = 1000 begins
  // again at 1.
  for (auto _ : state) readObjectRecord(ObjectKind::Ship, 1 + (n++ % 1000), r);
}
BENCHMARK(BM_RecordRead);

void BM_RecordWrite(benchmark::State& state) {
  Universe u;
  ObjectRecord r;
  int n = 0;
  for (auto _ : state) {
    r.RecordNo = static_cast<uint16_t>(1 + (n++ % 1000));
    writeObjectRecord(ObjectKind::Ship, r);
  }
}
BENCHMARK(BM_RecordWrite);

void BM_RecordSaveMerged(benchmark::State& state) {
  Universe u;
  ObjectRecord base;
  base.RecordNo = 5;
  writeObjectRecord(ObjectKind::Ship, base);
  for (auto _ : state) {
    ObjectRecord mine = base;
    mine.Strength += 1;
    saveObjectRecord(ObjectKind::Ship, base, mine);
    // base must follow what was just saved, so that the next pass again differs from it by one
    // change to Strength.
    base = mine;
  }
}
BENCHMARK(BM_RecordSaveMerged);

void BM_AllocateAndFree(benchmark::State& state) {
  Universe u;
  for (auto _ : state) {
    uint16_t n = allocateRecordNo(ObjectKind::Ship);
    // Giving the number back in the same pass keeps the count of numbers in use from growing with
    // the iterations.
    freeRecordNo(ObjectKind::Ship, n);
  }
}
BENCHMARK(BM_AllocateAndFree);

void BM_GalaxyRead(benchmark::State& state) {
  Universe u;
  GalaxyMap m;
  int g = 0;
  for (auto _ : state) readGalaxy(1 + (g++ % 100), m);
}
BENCHMARK(BM_GalaxyRead);

void BM_GalaxyWriteMerged(benchmark::State& state) {
  Universe u;
  GalaxyMap m;
  readGalaxy(10, m);
  int c = 0;
  for (auto _ : state) {
    // The three remainders keep number, sector and cell in range from 1. At c = 50 they are 11, 1
    // and 3; the whole combination repeats after 1,200 passes.
    placeInMap(ObjectKind::Probe, 1 + c % 40, 0, 1, 1 + c % 50, 1 + c % 48, m);
    ++c;
    writeGalaxy(m);
  }
}
BENCHMARK(BM_GalaxyWriteMerged);

void BM_PlayerTableSaveWithMerge(benchmark::State& state) {
  Universe u;
  loadPlayers();
  for (auto _ : state) {
    storeState().players[3].Credits += 1;
    purgeAndSavePlayers();
  }
}
BENCHMARK(BM_PlayerTableSaveWithMerge);

void BM_RemovePlayerFromUniverse(benchmark::State& state) {
  Universe u;
  GalaxyMap m;
  for (auto _ : state) {
    // The removal takes the holdings away, so they are put back before each pass, outside the
    // timing. The loop visits galaxies 1, 11 and so on to 91, ten in all.
    state.PauseTiming();
    // One holding of player 7 in every tenth galaxy.
    for (int g = 1; g <= 100; g += 10) {
      readGalaxy(g, m);
      m.at(1, 1) = MapCell{static_cast<uint16_t>(g), ObjectKind::Ship, 0, 7};
      writeGalaxy(m);
    }
    state.ResumeTiming();
    removePlayerFromUniverse(7, m);
  }
}
BENCHMARK(BM_RemovePlayerFromUniverse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
