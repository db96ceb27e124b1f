// The economy's costs on a real file system and a real socket: the first visit of a day of a player who
// owns 500 planets (with the pauses answered at once, so the figure is the work without the caller's
// key presses), and the bytes a caller receives for one purchase at a starbase (its time is mostly the
// answering caller's 30 ms pauses).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "door/door_context.h"
#include "door/emulation.h"
#include "door/input.h"
#include "door/link.h"
#include "door/link_state.h"
#include "door/recently_traded.h"
#include "door/stdio_link.h"
#include "economy/daily_arrival.h"
#include "economy/trade.h"
#include "platform/env.h"
#include "platform/local_keyboard.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_report.h"
#include "store/store_state.h"

namespace vt {
namespace {

// A game directory and a caller on a socket whose output a thread counts and throws away.
struct Bench {
  std::string dir;
  std::unique_ptr<Env> posix;
  DoorContext ctx;
  int caller = -1;
  std::atomic<long long> received{0};
  std::atomic<bool> answering{false};
  std::thread drain;

  Bench() {
    char tmpl[] = "/tmp/vtbench-XXXXXX";
    dir = ::mkdtemp(tmpl);
    posix = newPosixEnv(dir);
    setEnv(posix.get());
    resetStoreState();
    setLocalMessageSink([](std::string_view) {});
    useScriptedLocalKeyboard();
    int sv[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv);
    caller = sv[0];
    linkState().port = openStdioLink(sv[1], sv[1]);
    ctx.isLocal = false;
    ctx.comPort = 1;
    ctx.lineSpeed = 38400;
    ctx.colourEnabled = true;
    ctx.hotKeys = true;
    ctx.menusOn = true;
    ctx.emulation = ansiEmulation();
    ctx.config.timeLimit = 600;
    ctx.config.startMinute = static_cast<int16_t>(minuteOfDay(ctx));
    drain = std::thread([this] {
      char buf[65536];
      std::string window;
      for (ssize_t n; (n = ::read(caller, buf, sizeof buf)) > 0;) {
        received += n;
        if (!answering) continue;
        window.append(buf, static_cast<std::size_t>(n));
        // The purchase's questions discard type-ahead, so each is answered once it is asked.
        const char* reply = nullptr;
        if (window.find("Press [ENTER]") != std::string::npos) reply = "\r";
        else if (window.find("M=Max") != std::string::npos && window.rfind("] ") > window.find("M=Max")) reply = "1";
        else if (window.find("M=Max") == std::string::npos && window.find("] ") != std::string::npos) reply = "y";
        if (reply) {
          ::usleep(30000);  // a caller reads the question before he answers
          type(reply);
          if (reply[0] == '1') {
            ::usleep(30000);
            type("\r");
          }
          window.clear();
        } else if (window.size() > 4096) {
          window.erase(0, window.size() - 256);
        }
      }
    });
    loadPlayers();
    StoreState& st = storeState();
    st.player.PlayerNo = 1;
    st.player.UserName = "Bench";
    st.player.Credits = 1e6;
    st.player.ShipNo = 1;
    storeCurrentPlayer();
    st.ship.RecordNo = 1;
    st.ship.Owner = 1;
    writeObjectRecord(ObjectKind::Ship, st.ship);
    st.shipBase = st.ship;
  }
  ~Bench() {
    resetLinkState();
    ::shutdown(caller, SHUT_RDWR);
    drain.join();
    ::close(caller);
    setEnv(nullptr);
    std::filesystem::remove_all(dir);
  }
  void type(const std::string& keys) { (void)::write(caller, keys.data(), keys.size()); }
};

void BM_DailyArrival500Planets(benchmark::State& state) {
  Bench b;
  // 2,000 planets, every fourth one the player's, with production set up.
  std::string planets;
  for (int n = 1; n <= 2000; ++n) {
    ObjectRecord p;
    p.Name = "World";
    p.RecordNo = static_cast<uint16_t>(n);
    p.Owner = static_cast<OwnerCode>(n % 4 == 0 ? 1 : -2);
    p.Class = static_cast<uint8_t>(1 + n % 3);
    p.Strength = 100;
    p.item(ItemKind::CrewMembers) = 500;
    p.item(ItemKind::SpaceCokes) = 80;
    uint8_t bytes[ObjectRecord::kSize];
    encodeObjectRecord(p, bytes);
    planets.append(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  env().replaceFile("Planet.dta", planets);
  env().replaceFile("Planet.ndx", "2000\r\n");
  long long bytes = 0;
  for (auto _ : state) {
    b.type(std::string(50, '\r'));  // the 45 pauses and the closing key
    const long long before = b.received;
    storeState().player.Credits = 1e6;
    dailyArrival(b.ctx);
    linkFlush(b.ctx);
    state.PauseTiming();
    ::usleep(20000);
    bytes = b.received - before;
    storeState().pendingIoError = 0;
    state.ResumeTiming();
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DailyArrival500Planets)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BytesOfAPurchase(benchmark::State& state) {
  Bench b;
  ObjectRecord s;
  s.Name = "Deep Space";
  s.RecordNo = 1;
  s.Owner = -2;
  s.item(ItemKind::FuelUnits) = 60000;
  s.item(ItemKind::TaxRate) = 10;
  writeObjectRecord(ObjectKind::Starbase, s);
  StoreState& st = storeState();
  st.objectKind = ObjectKind::Starbase;
  loadCurrentObject(1, ObjectKind::Starbase);
  long long bytes = 0;
  for (auto _ : state) {
    clearRecentlyTraded();
    b.answering = true;
    const long long before = b.received;
    buyItems(b.ctx);
    linkFlush(b.ctx);
    state.PauseTiming();
    ::usleep(20000);
    bytes = b.received - before;
    state.ResumeTiming();
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BytesOfAPurchase)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace vt
