// The whole maintenance run as the sysop's cron starts it: the VtEvent program on a universe made by
// Worldgen plus 100 players with their ships, holdings and messages, output to a file. Reports the
// wall time of each run, the processor time the program used (cpu_ms, per run) and its peak memory
// (peak_rss_MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_record.h"
#include "worldgen/command.h"

namespace {

namespace fs = std::filesystem;

std::string programBeside(const char* name) {
  // build-bench/bench/vtevent_bench -> build-bench/VtEvent
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name).string();
}

// Hands the first computer-held objects of a kind on the map to the player, record and cell alike.
int handOver(vt::ObjectKind kind, int player, int howMany, int fromGalaxy) {
  int given = 0;
  for (int g = fromGalaxy; g <= vt::kGalaxies && given < howMany; ++g) {
    vt::GalaxyMap m;
    vt::readGalaxy(g, m);
    for (int s = 1; s <= vt::kSectors && given < howMany; ++s)
      for (int c = 1; c <= vt::kCellsPerSector && given < howMany; ++c) {
        vt::MapCell& cell = m.at(s, c);
        if (cell.Kind != kind || cell.Owner > 0 || cell.Owner < -6) continue;
        vt::updateObjectRecord(kind, cell.RecordNo, [&](vt::ObjectRecord& r) {
          r.Owner = static_cast<vt::OwnerCode>(player);
          return true;
        });
        cell.Owner = static_cast<vt::OwnerCode>(player);
        ++given;
      }
    vt::writeGalaxy(m);
  }
  return given;
}

void makeGame(const std::string& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::unique_ptr<vt::Env> e = vt::newPosixEnv(dir);
  vt::setEnv(e.get());
  vt::worldgen::Options o;
  o.seed = 1;
  std::ostringstream out, err;
  vt::worldgen::runWorldgen(o, out, err);

  vt::PlayerTable table{};
  std::vector<std::string> messages;
  for (int p = 1; p <= vt::kPlayerSlots; ++p) {
    vt::PlayerRecord& r = table[static_cast<std::size_t>(p)];
    r.PlayerNo = p;
    r.UserName = "Player " + std::to_string(p);
    r.Alias = "Captain " + std::to_string(p);
    r.Galaxy = 1 + p % 50;
    r.Sector = static_cast<int8_t>(1 + p % 45);
    r.Credits = 10000;
    r.LastPlayed = "12/15/26";
    // His ship, two ports, a starbase and five planets.
    vt::ObjectRecord ship;
    ship.RecordNo = vt::allocateRecordNo(vt::ObjectKind::Ship);
    ship.Name = "Ship of " + std::to_string(p);
    ship.Owner = static_cast<vt::OwnerCode>(p);
    ship.Class = 1;
    ship.Strength = 500;
    vt::writeObjectRecord(vt::ObjectKind::Ship, ship);
    vt::GalaxyMap m;
    vt::readGalaxy(r.Galaxy, m);
    vt::placeAndSave(vt::ObjectKind::Ship, ship.RecordNo, 0, ship.Owner, r.Sector, 1, m);
    r.ShipNo = ship.RecordNo;
    handOver(vt::ObjectKind::Port, p, 2, 1 + p % 90);
    handOver(vt::ObjectKind::Starbase, p, 1, 1 + p % 90);
    handOver(vt::ObjectKind::Planet, p, 5, 1 + p % 90);
    for (int month = 1; month <= 12; ++month) {
      char date[16];
      std::snprintf(date, sizeof date, "%02d/10/26", month);
      messages.push_back(std::to_string(p) + " " + date + " 0 " + std::to_string(p) + " a message left here");
    }
  }
  std::vector<uint8_t> bytes(vt::kPlayerFileSize);
  vt::encodePlayerTable(table, bytes.data());
  vt::writeWholeFile("Player.dta", std::string(bytes.begin(), bytes.end()));
  vt::writeTextLines("Player.cnt", {"100"});
  for (const char* file : {"Ship.Msg", "Port.Msg", "Planet.Msg", "Mine.Msg"}) vt::writeTextLines(file, messages);
  // A few objects lost in each kind, so every kind gets a new one.
  for (int k = 1; k <= 7; ++k)
    for (int n = 1; n <= 3; ++n) vt::freeRecordNo(static_cast<vt::ObjectKind>(k), n * 10);
  vt::setEnv(nullptr);
}

void BM_VtEventFullRun(benchmark::State& state) {
  fs::path base = fs::temp_directory_path() / ("vt4471-event-bench-" + std::to_string(::getpid()));
  std::string pristine = (base / "pristine").string(), work = (base / "work").string();
  makeGame(pristine);
  const std::string program = programBeside("VtEvent");
  long peakKb = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(pristine, work, fs::copy_options::recursive);
    state.ResumeTiming();
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(work.c_str()) != 0) ::_exit(126);
      int out = ::open("VtEvent.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("VtEvent failed");
    peakKb = std::max(peakKb, usage.ru_maxrss);
    cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
  fs::remove_all(base);
}
BENCHMARK(BM_VtEventFullRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
