// Several nodes on one game directory: each process started with `run` hammers the universe files with
// record-number allocations and frees, record writes, galaxy cell changes, player-table saves, news
// appends, news showings (each of which trims the file) and hall-of-fame entries, all interleaved, and
// logs what it did; `check` then verifies that nothing was lost or issued twice.
//
//   store_stress setup <dir> <workers> [--fresh]
//   store_stress run   <dir> <worker 1..64> <operations> [--lww]
//   store_stress check <dir> <workers>
//   store_stress sound <dir>
//
// STRESS_ONLY=k in the environment of `run` makes every operation the k-th of the mix (0 allocate,
// 1 free, 2 record update, 3 galaxy cell, 4 player table, 5 news line, 6 news showing, 7 hall of fame)
// to time one kind alone; `check` then reports the files that kind never made as missing. STRESS_TIMES
// set makes `run` print, on standard error, one line per kind: "T kind count wall-seconds cpu-seconds".
//
// --fresh leaves the player file out, as in a new universe (the first save makes it). `sound` checks
// only what must hold after workers were killed with kill -9 at any point: every file whole and
// readable, no number listed twice or beyond the counter, nothing half written, no lock left held.
//
// --lww switches the object, galaxy and player stores to the single-node original's last-writer-wins
// behaviour (no locks, no merge), to show that the check catches what it loses. The news file and the
// hall of fame have no such switch: their operations run locked in both modes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/galaxy_map.h"
#include "store/hall_of_fame.h"
#include "store/news.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/replaced_retry.h"
#include "store/store_merge.h"
#include "store/store_state.h"
#include "tests/support/news_stress_check.h"
#include "tests/support/quiet_screen.h"

using namespace vt;

namespace {

constexpr int kBankSlot = 100;       // every worker adds credits to this slot
constexpr int kGalaxy = 1;           // every worker works in this galaxy ...
constexpr int kSharedSectors = 4;    // ... in these sectors, so cells collide
constexpr int kMaxPlaced = 4;        // objects a worker keeps on the map at once
constexpr int kNewsDays = 5;

// The target of a worker's news line: unique over all workers, and shown on the news screen.
long newsTarget(int worker, int seq) { return static_cast<long>(worker) * 1000000 + seq; }

std::string logName(int w) { return "stress" + std::to_string(w) + ".log"; }
std::string shipName(int w) { return "W" + std::to_string(w); }

int usage() {
  std::fprintf(stderr, "usage: store_stress setup|run|check <dir> ...\n");
  return 2;
}

int setup(int workers, bool fresh) {
  std::string zeros(kGalaxyFileSize, '\0');
  if (!env().replaceFile("Galaxy.dta", zeros).ok()) return 1;
  env().replaceFile("Ship.ndx", "0\r\n");
  env().replaceFile("Ship.dta", "");
  if (fresh) return 0;
  PlayerTable t{};
  for (int n = 1; n <= kPlayerSlots; ++n) {
    resetPlayerRecord(t[n]);
    if (n <= workers || n == kBankSlot) {
      t[n].PlayerNo = n;
      t[n].UserName = "Player " + std::to_string(n);
      t[n].Alias = t[n].UserName.str();
      t[n].Experience = 0;
      t[n].Credits = 0;
    }
  }
  std::string bytes(kPlayerFileSize, '\0');
  encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
  env().replaceFile("Player.dta", bytes);
  env().replaceFile("Player.cnt", "100\r\n");
  return 0;
}

// The screen of a worker's news showing. It keeps only the names of this worker's own targets
// ("#<target>", each written whole by the showing) and draws nothing: a screen that recorded every line
// with its colours, to search it afterwards, would cost more than the showing it checks.
class ShownTargets : public testing::QuietScreen {
 public:
  explicit ShownTargets(int worker) : worker_(worker) {}
  std::set<long> shown;

  void write(std::string_view text) override { note(text); }
  void writeLine(std::string_view text) override { note(text); }

 private:
  void note(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return;
    long value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return;
      value = value * 10 + (text[i] - '0');
    }
    if (value / 1000000 == worker_) shown.insert(value);
  }
  int worker_;
};

struct Worker {
  int id = 0;
  std::vector<std::string> log;
  std::set<uint16_t> live;                 // record numbers this worker holds
  std::map<uint16_t, int> placed;          // map object number -> sector
  int nextObject = 0;
  int experience = 0, credits = 0;
  bool tableHeld = false;
  std::vector<long> news;                  // targets of the news lines this worker appended
  int fames = 0;

  uint32_t rnd(uint32_t n) { return env().random(n); }

  void allocate() {
    uint16_t n = allocateRecordNo(ObjectKind::Ship);
    log.push_back("A " + std::to_string(n));
    live.insert(n);
    ObjectRecord r;
    r.Name = shipName(id);
    r.RecordNo = n;
    r.Owner = static_cast<OwnerCode>(id);
    writeObjectRecord(ObjectKind::Ship, r);
  }
  void release() {
    if (live.empty()) return allocate();
    auto it = std::next(live.begin(), rnd(static_cast<uint32_t>(live.size())));
    uint16_t n = *it;
    live.erase(it);
    // Freed before the number goes back on the list, as a destroyed object is.
    freeRecordNo(ObjectKind::Ship, n);
    log.push_back("F " + std::to_string(n));
  }
  void touchRecord() {
    if (live.empty()) return allocate();
    uint16_t n = *std::next(live.begin(), rnd(static_cast<uint32_t>(live.size())));
    ObjectRecord base;
    readObjectRecord(ObjectKind::Ship, n, base);
    ObjectRecord mine = base;
    mine.Strength = static_cast<uint16_t>(mine.Strength + 1);
    saveObjectRecord(ObjectKind::Ship, base, mine);
  }
  void changeCell() {
    GalaxyMap& m = storeState().galaxy;
    if (m.GalaxyNo != kGalaxy || rnd(8) == 0) readGalaxy(kGalaxy, m);
    if (!placed.empty() && (placed.size() >= kMaxPlaced || rnd(2) == 0)) {
      auto it = std::next(placed.begin(), rnd(static_cast<uint32_t>(placed.size())));
      int cell = findCell(it->second, ObjectKind::Probe, it->first, m);
      if (cell == 0) {
        log.push_back("LOST " + std::to_string(it->first));
      } else {
        clearAndSave(it->second, cell, m);
      }
      placed.erase(it);
      return;
    }
    uint16_t number = static_cast<uint16_t>(id * 1000 + nextObject++ % 1000);
    int sector = 1 + static_cast<int>(rnd(kSharedSectors));
    placeAndSave(ObjectKind::Probe, number, 0, static_cast<OwnerCode>(id), sector, 1 + static_cast<int>(rnd(48)), m);
    placed[number] = sector;
  }
  void playerTable() {
    StoreState& st = storeState();
    if (!tableHeld) {
      loadPlayers();
      tableHeld = true;
    }
    st.players[id].Experience += 1;
    st.players[kBankSlot].Credits += 1;
    ++experience;
    ++credits;
    if (rnd(3) == 0) {  // the caller leaves: the table is written back
      purgeAndSavePlayers();
      tableHeld = false;
    }
  }
  void appendLine() {
    long target = newsTarget(id, static_cast<int>(news.size()) + 1);
    appendNews(id, target, static_cast<long>(NewsEvent::Killed), 0, kGalaxy);
    news.push_back(target);
    log.push_back("N " + std::to_string(target));
  }
  void showLines() {
    // An out-of-date line makes this showing rewrite the file while the others append.
    (void)retryWhileReplaced(
        [] { return appendTextLines("Vt4471.Nws", {testing::staleNewsLine()}, nullptr, Flush::Later); });
    NewsNames names = testing::plainNewsNames();
    names.owner = [](int code) { return "#" + std::to_string(code); };
    ShownTargets screen(id);
    showNewsOn(kNewsDays, names, screen);
    for (long target : news)
      if (!screen.shown.count(target)) log.push_back("UNSEEN " + std::to_string(target));
  }
  void hallOfFame() {
    std::string name = shipName(id) + "-" + std::to_string(++fames);
    int entry = appendHallOfFame(name, "Stress", 1000.0 * fames);
    log.push_back("H " + std::to_string(entry) + " " + name);
  }
  void finish() {
    if (tableHeld) purgeAndSavePlayers();
    for (auto& [number, sector] : placed) log.push_back("P " + std::to_string(number) + " " + std::to_string(sector));
    log.push_back("X " + std::to_string(experience) + " " + std::to_string(credits));
  }
};

int run(int id, int operations) {
  env().seedRandom(0x4471ull * static_cast<uint64_t>(id) + 17);
  const char* onlyText = std::getenv("STRESS_ONLY");
  const int only = onlyText ? std::atoi(onlyText) : -1;
  Worker w;
  w.id = id;
  const bool timed = std::getenv("STRESS_TIMES") != nullptr;
  double wallOf[8] = {}, cpuOf[8] = {};
  int countOf[8] = {};
  auto cpuNow = [] {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
  };
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < operations; ++i) {
    const uint32_t drawn = w.rnd(8);
    const uint32_t kind = only >= 0 ? static_cast<uint32_t>(only) : drawn;
    auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = timed ? cpuNow() : 0;
    switch (kind) {
      case 0: w.allocate(); break;
      case 1: w.release(); break;
      case 2: w.touchRecord(); break;
      case 3: w.changeCell(); break;
      case 4: w.playerTable(); break;
      case 5: w.appendLine(); break;
      case 6: w.showLines(); break;
      default: w.hallOfFame(); break;
    }
    if (timed && kind < 8) {
      wallOf[kind] += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
      cpuOf[kind] += cpuNow() - cpu0;
      ++countOf[kind];
    }
  }
  if (timed)
    for (int k = 0; k < 8; ++k)
      std::fprintf(stderr, "T %d %d %.6f %.6f\n", k, countOf[k], wallOf[k], cpuOf[k]);
  w.finish();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (uint16_t n : w.live) w.log.push_back("L " + std::to_string(n));
  std::string text;
  for (auto& l : w.log) text += l + "\n";
  env().replaceFile(logName(id), text);
  std::printf("%d operations in %.3f s\n", operations, seconds);
  return 0;
}

// Every news line and hall-of-fame entry a worker made is in its file once, in a line that parses;
// nothing else is there but the out-of-date lines a showing has not dropped yet.
void checkNewsAndFame(const std::map<long, int>& newsOf, const std::map<int, std::string>& fameOf,
                      const std::function<void(const std::string&)>& fail) {
  testing::NewsFileTally news = testing::tallyNewsFile();
  for (const std::string& f : news.faults) fail(f);
  for (auto& [key, times] : news.times) {
    auto it = newsOf.find(key.second);
    if (it == newsOf.end() || it->second != key.first)
      fail("news line " + std::to_string(key.first) + " " + std::to_string(key.second) + " was never appended");
    else if (times != 1)
      fail("news line " + std::to_string(key.second) + " there " + std::to_string(times) + " times");
  }
  for (auto& [target, w] : newsOf)
    if (!news.times.count({w, target})) fail("news line " + std::to_string(target) + " of worker " + std::to_string(w) + " lost");

  testing::HallOfFameTally fame = testing::tallyHallOfFame();
  for (const std::string& f : fame.faults) fail(f);
  if (fame.users.size() != fameOf.size())
    fail("hall of fame has " + std::to_string(fame.users.size()) + " entries, " + std::to_string(fameOf.size()) +
         " were added");
  for (auto& [entry, name] : fameOf)
    if (entry < 1 || static_cast<std::size_t>(entry) > fame.users.size())
      fail("hall-of-fame entry " + std::to_string(entry) + " of " + name + " lost");
    else if (fame.users[entry - 1] != name)
      fail("hall-of-fame entry " + std::to_string(entry) + " holds '" + fame.users[entry - 1] + "', not " + name);
}

int check(const std::string& dir, int workers) {
  int failures = 0;
  auto fail = [&](const std::string& what) {
    if (++failures <= 20) std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  };
  std::map<uint16_t, int> liveOwner;
  std::map<int, std::map<uint16_t, int>> placed;
  int64_t experienceOf[kPlayerSlots + 1] = {};
  int64_t credits = 0;
  std::map<long, int> newsOf;           // news line target -> worker
  std::map<int, std::string> fameOf;    // hall-of-fame entry -> user name
  for (int w = 1; w <= workers; ++w) {
    std::vector<std::string> lines;
    if (!readTextLines(logName(w), &lines).ok()) {
      fail("no log of worker " + std::to_string(w));
      continue;
    }
    for (const std::string& line : lines) {
      std::istringstream in(line);
      std::string tag;
      in >> tag;
      if (tag == "L") {
        int n;
        in >> n;
        if (liveOwner.count(n)) fail("number " + std::to_string(n) + " held by workers " +
                                     std::to_string(liveOwner[n]) + " and " + std::to_string(w));
        liveOwner[n] = w;
      } else if (tag == "A") {
        int n;
        in >> n;
        if (n == 0) fail("allocation returned 0");
      } else if (tag == "P") {
        int n, s;
        in >> n >> s;
        placed[w][static_cast<uint16_t>(n)] = s;
      } else if (tag == "X") {
        in >> experienceOf[w];
        int64_t c;
        in >> c;
        credits += c;
      } else if (tag == "LOST") {
        fail("worker " + std::to_string(w) + " lost its map object " + line.substr(5));
      } else if (tag == "N") {
        long target;
        in >> target;
        newsOf[target] = w;
      } else if (tag == "UNSEEN") {
        fail("worker " + std::to_string(w) + " did not see its news line " + line.substr(7));
      } else if (tag == "H") {
        int entry;
        std::string name;
        in >> entry >> name;
        if (entry == 0) fail("hall-of-fame entry of " + name + " refused");
        else if (!fameOf.emplace(entry, name).second)
          fail("hall-of-fame entry " + std::to_string(entry) + " given to " + fameOf[entry] + " and " + name);
      }
    }
  }
  // Numbers: each live or free exactly once, none beyond the counter, none missing below it.
  std::vector<std::string> del, ndx;
  readTextLines("Ship.del", &del);
  readTextLines("Ship.ndx", &ndx);
  int count = ndx.empty() ? -1 : std::atoi(ndx[0].c_str());
  if (ndx.size() != 1) fail("Ship.ndx does not hold one line");
  std::map<int, int> freeCount;
  for (const std::string& l : del) {
    if (l.find_first_not_of(' ') == std::string::npos) continue;  // a taken number, blanked
    int n = std::atoi(l.c_str());
    if (std::to_string(n) != l) fail("junk in Ship.del: '" + l + "'");
    if (++freeCount[n] == 2) fail("number " + l + " listed twice in Ship.del");
    if (liveOwner.count(n)) fail("number " + l + " both free and held by worker " + std::to_string(liveOwner[n]));
  }
  for (int n = 1; n <= count; ++n)
    if (!liveOwner.count(n) && !freeCount.count(n)) fail("number " + std::to_string(n) + " lost");
  for (auto& [n, w] : liveOwner) {
    if (n > count) fail("number " + std::to_string(n) + " beyond the counter");
    ObjectRecord r;
    readObjectRecord(ObjectKind::Ship, n, r);
    if (r.RecordNo != n || !(r.Name == shipName(w)))
      fail("record " + std::to_string(n) + " of worker " + std::to_string(w) + " holds " + r.Name.str());
  }
  if (env().fileExists("Ship.tmp")) fail("Ship.tmp left behind");
  std::string ships;
  readWholeFile("Ship.dta", &ships);
  if (ships.size() % ObjectRecord::kSize != 0) fail("Ship.dta is not whole records");

  // The map: every object a worker still has placed stands once in its sector; nothing else is there.
  std::string galaxy;
  readWholeFile("Galaxy.dta", &galaxy);
  if (galaxy.size() != kGalaxyFileSize) fail("Galaxy.dta has " + std::to_string(galaxy.size()) + " bytes");
  GalaxyMap m;
  readGalaxy(kGalaxy, m);
  std::map<int, int> seen;
  for (int s = 1; s <= kSectors; ++s)
    for (int c = 1; c <= kCellsPerSector; ++c)
      if (m.at(s, c).Kind == ObjectKind::Probe) {
        int n = m.at(s, c).RecordNo;
        int w = n / 1000;
        if (!placed[w].count(static_cast<uint16_t>(n)) || placed[w][static_cast<uint16_t>(n)] != s)
          fail("stray map object " + std::to_string(n) + " in sector " + std::to_string(s));
        if (++seen[n] == 2) fail("map object " + std::to_string(n) + " twice");
      }
  for (auto& [w, objects] : placed)
    for (auto& [n, s] : objects)
      if (!seen.count(n)) fail("map object " + std::to_string(n) + " of worker " + std::to_string(w) + " lost");

  // The player table: every increment of every worker arrived.
  std::string table;
  readWholeFile("Player.dta", &table);
  if (table.size() != kPlayerFileSize) fail("Player.dta has " + std::to_string(table.size()) + " bytes");
  PlayerTable t{};
  decodePlayerTable(reinterpret_cast<const uint8_t*>(table.data()), table.size(), t);
  for (int w = 1; w <= workers; ++w)
    if (t[w].Experience != experienceOf[w])
      fail("slot " + std::to_string(w) + " experience " + std::to_string(t[w].Experience) + ", expected " +
           std::to_string(experienceOf[w]));
  if (t[kBankSlot].Credits != static_cast<double>(credits))
    fail("bank slot credits " + std::to_string(t[kBankSlot].Credits) + ", expected " + std::to_string(credits));
  std::vector<std::string> cnt;
  readTextLines("Player.cnt", &cnt);
  if (cnt.size() != 1 || cnt[0] != "100") fail("Player.cnt damaged");

  checkNewsAndFame(newsOf, fameOf, fail);
  // A rewrite that gave up half way leaves its temporary file behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind(".vt", 0) == 0)
      fail("temporary file " + entry.path().filename().string() + " left behind");
  if (failures > 0) std::fprintf(stderr, "%d failures\n", failures);
  else std::printf("all invariants hold\n");
  return failures == 0 ? 0 : 1;
}

// What must hold whatever moment the workers were killed at.
int sound(const std::string& dir) {
  int failures = 0;
  auto fail = [&](const std::string& what) {
    if (++failures <= 20) std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  };
  // Every lock is free: each name can be locked exclusively at once (a lock left held would hang here).
  for (const char* name : {"Ship.dta", "Ship.del", "Ship.ndx", "Player.dta", "Player.cnt", "Galaxy.dta",
                           "Vt4471.Nws", "Vt4471.hof"}) {
    std::unique_ptr<NameLock> held;
    if (!env().lockName(name, LockMode::Exclusive, &held).ok()) fail(std::string("cannot lock ") + name);
  }
  std::vector<std::string> ndx, del;
  readTextLines("Ship.ndx", &ndx);
  int count = ndx.size() == 1 ? std::atoi(ndx[0].c_str()) : -1;
  if (ndx.size() != 1 || std::to_string(count) != ndx[0]) fail("Ship.ndx does not hold one number");
  std::set<int> listed;
  if (env().fileExists("Ship.del") && !readTextLines("Ship.del", &del).ok()) fail("Ship.del cannot be read");
  for (const std::string& l : del) {
    // A taken number is blanked with spaces; a kill -9 can cut that write short, leaving digits and
    // spaces mixed, which names no number either.
    if (l.find(' ') != std::string::npos && l.find_first_not_of(" 0123456789") == std::string::npos) continue;
    int n = std::atoi(l.c_str());
    if (std::to_string(n) != l || n < 1) fail("junk in Ship.del: '" + l + "'");
    else if (!listed.insert(n).second) fail("number " + l + " listed twice in Ship.del");
    else if (n > count) fail("number " + l + " beyond the counter");
  }
  std::string content;
  if (env().fileExists("Ship.del") && readWholeFile("Ship.del", &content).ok() && !content.empty() &&
      content.compare(content.size() - std::min<std::size_t>(content.size(), 2), 2, "\r\n") != 0)
    fail("Ship.del ends inside a line");
  readWholeFile("Ship.dta", &content);
  if (content.size() % ObjectRecord::kSize != 0) fail("Ship.dta is not whole records");
  readWholeFile("Galaxy.dta", &content);
  if (content.size() != kGalaxyFileSize) fail("Galaxy.dta has " + std::to_string(content.size()) + " bytes");
  // A new universe may still have no player file; one that is there is whole.
  if (env().fileExists("Player.dta")) {
    readWholeFile("Player.dta", &content);
    if (content.size() != kPlayerFileSize) fail("Player.dta has " + std::to_string(content.size()) + " bytes");
    std::vector<std::string> cnt;
    if (env().fileExists("Player.cnt") && (!readTextLines("Player.cnt", &cnt).ok() || cnt.size() != 1))
      fail("Player.cnt damaged");
  }
  if (env().fileExists("Vt4471.Nws"))
    for (const std::string& f : testing::tallyNewsFile().faults) fail(f);
  if (env().fileExists("Vt4471.hof"))
    for (const std::string& f : testing::tallyHallOfFame().faults) fail(f);
  (void)dir;
  if (failures > 0) std::fprintf(stderr, "%d failures\n", failures);
  else std::printf("files sound\n");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string mode = argv[1];
  std::unique_ptr<Env> posix = newPosixEnv(argv[2]);
  setEnv(posix.get());
  if (mode == "sound") return sound(argv[2]);
  if (argc < 4) return usage();
  int n = std::atoi(argv[3]);
  if (mode == "setup") return setup(n, argc >= 5 && std::string(argv[4]) == "--fresh");
  if (mode == "check") return check(argv[2], n);
  if (mode == "run" && argc >= 5) {
    if (argc >= 6 && std::string(argv[5]) == "--lww") setLastWriterWinsForTest(true);
    return run(n, std::atoi(argv[4]));
  }
  return usage();
}
