// What one move of the ship costs: bytes sent to the caller for a step inside a sector and for a step
// into another sector, and the time to draw the whole console.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "door/emulation.h"
#include "door/local_renderer.h"
#include "door/output_sink.h"
#include "platform/env.h"
#include "platform/local_screen.h"
#include "ship/navigation.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_state.h"

namespace vt {
namespace {

// The shipped pictures, beside this source file's folder.
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

struct Bench {
  std::string dir;
  std::unique_ptr<Env> posix;
  DoorContext ctx;
  std::size_t sent = 0;

  Bench() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-move-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    for (const char* f : {"Ship.ans", "Port.ans", "StarBase.ans", "Planet.ans", "Mine.ans", "Probe.ans", "Seeker.ans"})
      std::filesystem::copy_file(kAssets / f, dir + "/" + f);
    std::ofstream(dir + "/Galaxy.dta", std::ios::binary) << std::string(kGalaxyFileSize, '\0');
    posix = newPosixEnv(dir);
    setEnv(posix.get());
    resetLocalScreen();
    resetRenderer();
    resetStoreState();
    resetShipView();
    ctx.emulation = ansiEmulation();
    ctx.colourEnabled = true;
    ctx.isLocal = false;
    setRemoteSink([this](std::string_view b) { sent += b.size(); });
    StoreState& st = storeState();
    st.player.PlayerNo = 1;
    st.player.ShipNo = 1;
    st.player.Galaxy = 5;
    st.player.Sector = 10;
    st.player.Heading = '6';
    st.Position = 13;
    st.ship.Name = "Enterprise";
    st.ship.Class = 1;
    st.ship.item(ItemKind::WarpEngines) = 9990;
    readGalaxy(5, st.galaxy);
    // A handful of objects in each sector, one port to look at.
    ObjectRecord port;
    port.Name = "Port";
    port.RecordNo = 1;
    port.Owner = -2;
    writeObjectRecord(ObjectKind::Port, port);
    for (int s = 1; s <= 50; ++s)
      for (int c : {3, 17, 30, 41}) st.galaxy.at(s, c) = MapCell{1, ObjectKind::Port, 0, -2};
    seedStars(shipView().stars);
  }
  ~Bench() {
    setRemoteSink(nullptr);
    setEnv(nullptr);
    std::filesystem::remove_all(dir);
  }
};

void refuel() {
  storeState().ship.item(ItemKind::FuelUnits) = 60000;
  storeState().ship.item(ItemKind::LifeSupports) = 60000;
}

// Ten steps east along row 2 of a sector; with state.range(0) == 0 the sector is empty, otherwise a
// port on the row comes on screen and leaves it again (picture drawn and erased).
void BM_StepInsideSector(benchmark::State& state) {
  Bench b;
  if (state.range(0) == 0) storeState().galaxy.cells.fill(MapCell{});
  drawConsole(b.ctx);
  bool engaged = false, obstacle = false;
  std::size_t bytes = 0, steps = 0;
  for (auto _ : state) {
    StoreState& st = storeState();
    refuel();
    st.Position = 13;
    st.player.Heading = '6';
    st.player.Sector = 10;
    for (int i = 0; i < 10; ++i) {
      b.sent = 0;
      keypadMove('6', engaged, obstacle, b.ctx);
      bytes += b.sent;
      ++steps;
    }
  }
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(steps);
}
BENCHMARK(BM_StepInsideSector)->Arg(0)->Arg(1);

// East across the sector border.
void BM_StepIntoNextSector(benchmark::State& state) {
  Bench b;
  drawConsole(b.ctx);
  bool engaged = false, obstacle = false;
  std::size_t bytes = 0, steps = 0;
  for (auto _ : state) {
    StoreState& st = storeState();
    refuel();
    st.player.Sector = 10;
    st.player.Heading = '6';
    st.Position = 24;
    b.sent = 0;
    keypadMove('6', engaged, obstacle, b.ctx);
    bytes += b.sent;
    ++steps;
  }
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(steps);
}
BENCHMARK(BM_StepIntoNextSector);

void BM_DrawConsole(benchmark::State& state) {
  Bench b;
  std::size_t bytes = 0, draws = 0;
  for (auto _ : state) {
    b.sent = 0;
    drawConsole(b.ctx);
    bytes += b.sent;
    ++draws;
  }
  state.counters["bytes_per_draw"] = static_cast<double>(bytes) / static_cast<double>(draws);
}
BENCHMARK(BM_DrawConsole);

}  // namespace
}  // namespace vt
