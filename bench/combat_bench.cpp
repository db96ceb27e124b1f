// What the ship's fighting and scanning cost: bytes sent to the caller for a phasor shot and a photon
// with their animations and for the galaxy scan of a full galaxy (2400 entities, every "More" answered
// yes by a caller on a real socket), and the time of the universal inventory over 100 galaxies.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "door/emulation.h"
#include "door/input.h"
#include "door/link.h"
#include "door/link_state.h"
#include "door/local_renderer.h"
#include "door/output_sink.h"
#include "door/stdio_link.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "ship/combat.h"
#include "ship/scans.h"
#include "ship/sector_display.h"
#include "ship/ship_view.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/store_state.h"

namespace vt {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

struct Bench {
  std::string dir;
  std::unique_ptr<Env> posix;
  DoorContext ctx;
  std::mutex mutex;
  std::string seen;  // what the caller received, for the answering caller
  std::size_t sent = 0;

  Bench() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-combat-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    for (const char* f : {"Ship.ans", "Port.ans", "StarBase.ans", "Planet.ans", "Mine.ans", "Probe.ans", "Seeker.ans",
                          "Blowup.Ans"})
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
    ctx.ansiSound = true;  // the tunes go out with the shots
    ctx.config.timeLimit = 1440;
    ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));
    setRemoteSink([this](std::string_view b) {
      std::lock_guard<std::mutex> lock(mutex);
      sent += b.size();
      seen.append(b);
    });
    StoreState& st = storeState();
    st.player.PlayerNo = 1;
    st.player.ShipNo = 1;
    st.player.Galaxy = 5;
    st.player.Sector = 10;
    st.player.Heading = '6';
    st.Position = 20;
    st.ship.Name = "Enterprise";
    st.ship.Class = 1;
    readGalaxy(5, st.galaxy);
    seedStars(shipView().stars);
  }
  ~Bench() {
    setRemoteSink(nullptr);
    resetLinkState();
    setEnv(nullptr);
    std::filesystem::remove_all(dir);
  }
  // A Klingon cruiser straight ahead, strong enough never to be destroyed.
  void targetAhead() {
    ObjectRecord t;
    t.Name = "Target";
    t.RecordNo = 2;
    t.Owner = -3;
    t.Class = 1;
    t.Strength = 65000;
    writeObjectRecord(ObjectKind::Ship, t);
    storeState().galaxy.at(10, 21) = MapCell{2, ObjectKind::Ship, 0, -3};
    writeGalaxy(storeState().galaxy);
    drawConsole(ctx);
  }
};

void BM_PhasorShot(benchmark::State& state) {
  Bench b;
  b.targetAhead();
  std::size_t bytes = 0, shots = 0;
  for (auto _ : state) {
    storeState().ship.item(ItemKind::Phasors) = 5000;
    storeState().object.Strength = 65000;
    b.sent = 0;
    firePhasors(b.ctx);
    bytes += b.sent;
    ++shots;
  }
  state.counters["bytes_per_shot"] = static_cast<double>(bytes) / static_cast<double>(shots);
}
BENCHMARK(BM_PhasorShot)->Iterations(20);

void BM_Photon(benchmark::State& state) {
  Bench b;
  b.targetAhead();
  std::size_t bytes = 0, shots = 0;
  for (auto _ : state) {
    storeState().ship.item(ItemKind::Photons) = 5;
    storeState().object.Strength = 65000;
    storeState().object.item(ItemKind::Shields) = 100;
    b.sent = 0;
    firePhoton(b.ctx);
    bytes += b.sent;
    ++shots;
  }
  state.counters["bytes_per_photon"] = static_cast<double>(bytes) / static_cast<double>(shots);
}
BENCHMARK(BM_Photon)->Iterations(20);

// Every cell of the player's galaxy taken: the most a galaxy scan can list. A caller on a socket
// answers each "More" with Y and the closing pause with Enter, as a patient player would.
void BM_GalaxyScanOfAFullGalaxy(benchmark::State& state) {
  Bench b;
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  linkState().port = openStdioLink(sv[1], sv[1]);
  b.ctx.comPort = 1;
  StoreState& st = storeState();
  for (int s = 1; s <= kSectors; ++s)
    for (int c = 1; c <= kCellsPerSector; ++c)
      st.galaxy.at(s, c) = MapCell{static_cast<uint16_t>((s - 1) * 48 + c), ObjectKind::Port, 0, -3};
  std::atomic<bool> done{false};
  std::thread caller([&] {
    std::size_t answered = 0;
    int64_t lastAnswer = 0;
    while (!done) {
      ::usleep(2000);
      std::lock_guard<std::mutex> lock(b.mutex);
      const std::size_t more = b.seen.find("\x1b[0;1;31mY", answered);
      const std::size_t enter = b.seen.find("Press [ENTER]", answered);
      const int64_t now = env().monotonicMs();
      const char* key = more != std::string::npos ? "Y" : enter != std::string::npos ? "\r" : nullptr;
      if (key) {
        answered = b.seen.size();
        lastAnswer = now;
        ::usleep(3000);  // the door empties its type-ahead before it waits
        ::send(sv[0], key, 1, MSG_NOSIGNAL);
      } else if (answered == b.seen.size() && answered > 0 && now - lastAnswer > 50) {
        lastAnswer = now;
        ::send(sv[0], "Y", 1, MSG_NOSIGNAL);  // an answer lost to the door's emptying: once more
      }
    }
  });
  std::size_t bytes = 0, scans = 0;
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(b.mutex);
      b.sent = 0;
      b.seen.clear();
    }
    galaxyScan(b.ctx);
    bytes += b.sent;
    ++scans;
  }
  done = true;
  caller.join();
  ::close(sv[0]);
  state.counters["bytes_per_scan"] = static_cast<double>(bytes) / static_cast<double>(scans);
}
BENCHMARK(BM_GalaxyScanOfAFullGalaxy)->Iterations(2)->Unit(benchmark::kMillisecond);

// The universal planet inventory: all 100 galaxies read, three planets held (no "More" pause).
void BM_UniversalInventory(benchmark::State& state) {
  Bench b;
  b.ctx.isLocal = true;
  useScriptedLocalKeyboard();
  GalaxyMap m;
  for (int g : {3, 50, 99}) {
    readGalaxy(g, m);
    m.at(7, 1) = MapCell{static_cast<uint16_t>(g), ObjectKind::Planet, 0, 1};
    writeGalaxy(m);
  }
  for (auto _ : state) {
    feedLocalKeys(" ");  // the closing pause
    ownedReport(1, ObjectKind::Planet, b.ctx);
  }
}
BENCHMARK(BM_UniversalInventory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
