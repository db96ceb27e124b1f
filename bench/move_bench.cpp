// What one move of the ship costs: bytes sent to the caller for a step inside a sector and for a step
// into another sector, the time to draw the whole console, and, over a real link (a socket pair, the
// door's navigation menu in a thread of its own), the time from a key to the first byte of its answer.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "door/emulation.h"
#include "door/input.h"
#include "door/link_state.h"
#include "door/stdio_link.h"
#include "shell/shell_state.h"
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
  std::vector<std::size_t> perStep;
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
      if (perStep.size() < 10000) perStep.push_back(b.sent);
    }
  }
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(steps);
  std::nth_element(perStep.begin(), perStep.begin() + perStep.size() / 2, perStep.end());
  state.counters["bytes_median"] = static_cast<double>(perStep[perStep.size() / 2]);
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

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

double percentile90(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() * 9 / 10, v.end());
  return v[v.size() * 9 / 10];
}

// A key over a real link, aboard: the door's navigation menu waits in its own thread on one end of a
// socket pair; the caller writes a key and times the first byte of the answer, then reads the rest
// until the line is quiet. The keys walk three cells east and back on row 2 (with state.range(0) == 1
// past the ports of the sector, so that most keys draw, move or take away a picture).
void BM_KeyToFirstByte(benchmark::State& state) {
  Bench b;
  setRemoteSink(nullptr);
  if (state.range(0) == 0) storeState().galaxy.cells.fill(MapCell{});
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  resetLinkState();
  linkState().port = openStdioLink(sv[1], sv[1]);
  b.ctx.comPort = 1;
  b.ctx.lineSpeed = 38400;
  b.ctx.hotKeys = true;
  b.ctx.config.timeLimit = 9999;
  b.ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(b.ctx));
  resetShellState();
  StoreState& st = storeState();
  st.Position = 13;
  st.player.Heading = '6';
  refuel();
  drawConsole(b.ctx);
  std::thread door([&] { navigationMenu(b.ctx); });

  const int caller = sv[0];
  char buf[65536];
  auto drain = [&](int quietMs) {
    std::size_t n = 0;
    pollfd p{caller, POLLIN, 0};
    while (::poll(&p, 1, quietMs) == 1) {
      const ssize_t got = ::recv(caller, buf, sizeof buf, 0);
      if (got <= 0) break;
      n += static_cast<std::size_t>(got);
    }
    return n;
  };
  drain(50);  // the console and the menu
  const std::string walk = "66644446";
  std::vector<double> firstByteUs;
  std::vector<double> bytes;
  std::size_t k = 0;
  for (auto _ : state) {
    const char key = walk[k++ % walk.size()];
    const auto start = std::chrono::steady_clock::now();
    (void)::send(caller, &key, 1, MSG_NOSIGNAL);
    pollfd p{caller, POLLIN, 0};
    ::poll(&p, 1, 1000);
    const auto first = std::chrono::steady_clock::now();
    const ssize_t got = ::recv(caller, buf, sizeof buf, 0);
    const double us = std::chrono::duration<double, std::micro>(first - start).count();
    state.SetIterationTime(us / 1e6);
    firstByteUs.push_back(us);
    bytes.push_back(static_cast<double>(std::max<ssize_t>(got, 0) + static_cast<ssize_t>(drain(3))));
  }
  (void)::send(caller, "X", 1, MSG_NOSIGNAL);
  door.join();
  resetLinkState();
  ::close(sv[0]);
  ::close(sv[1]);
  state.counters["first_byte_median_us"] = median(firstByteUs);
  state.counters["first_byte_p90_us"] = percentile90(firstByteUs);
  state.counters["bytes_median"] = median(bytes);
}
BENCHMARK(BM_KeyToFirstByte)->Arg(0)->Arg(1)->UseManualTime()->Iterations(400);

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
