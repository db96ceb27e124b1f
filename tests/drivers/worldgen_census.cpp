// Prints what a player meets per sector, averaged over the universes of seeds 1..N (default 20):
//   worldgen_census [N]
#include <cstdio>
#include <cstdlib>

#include "platform/env.h"
#include "worldgen/census.h"
#include "worldgen/generator.h"

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 20;
  if (n < 1) n = 1;
  vt::worldgen::Census total;
  for (int i = 0; i < n; ++i) {
    vt::env().seedRandom(static_cast<uint64_t>(i + 1));
    vt::worldgen::Universe u = vt::worldgen::generateUniverse("census");
    vt::worldgen::averageInto(total, vt::worldgen::takeCensus(u), i);
  }
  std::printf("Averages over %d universes (home: galaxies 1-50, sectors 1-45; deep: the rest)\n", n);
  std::fputs(vt::worldgen::censusTable(total).c_str(), stdout);
  return 0;
}
