// Several nodes on one game directory, as a busy BBS runs them: real door processes with scripted
// callers, a few of them the same player or the same new name at the same moment, random hang-ups and
// kill -9 during play and during saves, and runs on a small file system that fills up. Afterwards every
// captain boards and leaves his ship once (which repairs what a crash aboard left), and an audit with
// its own decoder checks that the player file, the ship records and the map agree.
//
// The short form runs in the test suite. The long form is the same test with more of everything:
//   VT_NODES=8 VT_NODE_SESSIONS=400 build/test_shell --gtest_filter='NodesStress.*'
// (VT_NODES_SEED picks another sequence of names and faults.) The full-disk test mounts a small tmpfs
// and so needs root; without it, it says so and is skipped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"
#include "support/universe_audit.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

int setting(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

const char* const kNames[][2] = {{"Ann", "Lee"}, {"Bob", "Ray"}, {"Cy", "Dunn"}, {"Di", "Fox"},
                                 {"Ed", "Orr"},  {"Flo", "Kim"}, {"Gus", "Hart"}, {"Hal", "Ives"}};

struct Tally {
  std::atomic<int> sessions{0}, hangUps{0}, kills{0}, refusedSecond{0}, saveFailures{0}, closed{0}, finished{0};
  // On a full disk the files whose refused write stops the program (the shipyard list, the date file)
  // end a visit with the disk-write error's number instead of 0.
  bool fullDisk = false;
  std::atomic<int> stopped{0};
  int offMapBeforeSettle = 0;
  std::mutex mu;
  std::vector<std::string> seated;    // names that saw their new ship made
  std::vector<std::string> problems;  // the door did something no script expects
  void note(const std::string& p) {
    std::lock_guard<std::mutex> l(mu);
    if (problems.size() < 20) problems.push_back(p);
  }
};

enum class Fault { None, HangUp, Kill };

// One visit of a scripted caller, cut by `fault` before step `cutAt` (steps are counted as they come).
class Visit {
 public:
  Visit(ScriptedCaller& c, Fault fault, int cutAt, std::mt19937& rnd, Tally& tally)
      : c_(c), fault_(fault), cutAt_(cutAt), rnd_(rnd), tally_(tally) {}

  // False when the visit was cut here: the line dropped or the door killed, a moment after the last key
  // (the moment a save may be under way).
  bool step() {
    if (fault_ == Fault::None || step_++ != cutAt_) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(rnd_() % 40));
    if (fault_ == Fault::Kill) {
      c_.signal(SIGKILL);
      ++tally_.kills;
    } else {
      c_.hangUp();
      ++tally_.hangUps;
    }
    cut_ = true;
    return false;
  }
  bool cut() const { return cut_; }

  // Which of the texts shows first; -1 when none does in time.
  int waitAny(std::initializer_list<const char*> texts, int ms = 20000) {
    int found = -1;
    c_.waitFor(
        [&](const testing::VtermScreen& s) {
          int i = 0;
          for (const char* t : texts) {
            if (s.shows(t)) {
              found = i;
              return true;
            }
            ++i;
          }
          return false;
        },
        ms);
    return found;
  }

 private:
  ScriptedCaller& c_;
  Fault fault_;
  int cutAt_;
  int step_ = 0;
  bool cut_ = false;
  std::mt19937& rnd_;
  Tally& tally_;
};

constexpr const char* kSaveFailed = "The universe could not be saved";
constexpr const char* kElsewhere = "already playing Vantra 4471 on another node";
constexpr const char* kClosed = "closed for maintenance";

// The script of one caller: login (a new player names himself and his ship), the main menu, aboard a
// few moves, out of the ship, and back to the BBS. Returns when the door has ended: what kept the visit
// from its end, or "" when it got there.
std::string playVisit(const std::string& dir, const std::string& first, const std::string& last, Fault fault, int cutAt,
               std::mt19937& rnd, Tally& tally) {
  ScriptedCaller c(ScriptedCaller::Line::StdioPipes);
  c.start(dir, {"/STDIO", first, last});
  ++tally.sessions;
  Visit v(c, fault, cutAt, rnd, tally);
  std::string who = first + " " + last;
  std::string outcome;
  auto ended = [&](int code) {
    int exit = c.waitForExit(30000);
    if (tally.fullDisk && exit == 101) {
      ++tally.stopped;
      if (!v.cut() && !c.sees(kSaveFailed)) tally.note(who + ": the door stopped on a refused write without telling the caller");
    }
    else if (!v.cut() && exit != code) tally.note(who + ": the door ended with " + std::to_string(exit));
    if (code != 0 && outcome.empty()) outcome = "cut";
    return outcome;
  };
  auto unexpected = [&](const char* where) {
    std::string screen = c.screenText();
    outcome = std::string(where) + "; the screen:\n" + screen;
    if (screen.find(kSaveFailed) != std::string::npos) {
      ++tally.saveFailures;
    } else if (!v.cut()) {
      tally.note(who + ": " + where + "; the screen:\n" + screen);
    }
    c.hangUp();
    c.waitForExit(30000);
    return outcome;
  };

  if (!v.step()) return ended(-1);
  int first_screen = v.waitAny({"Who is Requesting a Starship ?", "Would You Like to Use ANSI SOUND??", kElsewhere,
                                 kClosed, "What Will You Name Your Ship ?"});
  if (first_screen == 2) {
    ++tally.refusedSecond;
    outcome = "refused as playing on another node";
    return ended(0);
  }
  if (first_screen == 3) {
    ++tally.closed;
    outcome = "closed for maintenance";
    return ended(0);
  }
  if (first_screen < 0) return unexpected("no login");
  if (first_screen == 4) {
    // A player without a ship names the one he is given.
    if (!v.step()) return ended(-1);
    c.type("Voyager\r");
    if (v.waitAny({"Would You Like to Use ANSI SOUND??"}) < 0) return unexpected("no ship given");
  }
  if (first_screen == 0) {
    if (!v.step()) return ended(-1);
    c.type("\r");
    if (v.waitAny({"What Will You Name Your Ship ?"}) < 0) return unexpected("no ship name prompt");
    if (!v.step()) return ended(-1);
    c.type("Voyager\r");
    int seat = v.waitAny({"Would You Like to Use ANSI SOUND??", kElsewhere, kSaveFailed, "this game is full"});
    if (seat == 1) {
      ++tally.refusedSecond;
      outcome = "refused as playing on another node";
      return ended(0);
    }
    if (seat == 2) {
      ++tally.saveFailures;
      outcome = "seat not saved";
      return ended(0);
    }
    if (seat != 0) return unexpected("no seat");
    std::lock_guard<std::mutex> l(tally.mu);
    tally.seated.push_back(who);
  }
  if (!v.step()) return ended(-1);
  c.type("n");
  if (!testing::toMainMenu(c)) return unexpected("no main menu");
  if (!v.step()) return ended(-1);
  c.type("B");
  if (v.waitAny({"<Navigation>"}) < 0) return unexpected("not aboard");
  for (int i = 0, moves = static_cast<int>(rnd() % 3); i < moves; ++i) {
    if (!v.step()) return ended(-1);
    std::string before = c.screenText();
    c.type(rnd() % 2 ? "S" : "6");
    c.waitFor([&](const testing::VtermScreen& s) { return s.text() != before; }, 5000);
  }
  if (!v.step()) return ended(-1);
  c.type("X");
  if (v.waitAny({"Do You Want Exit Your Ship ??"}) < 0) return unexpected("no exit question");
  c.type("Y");
  if (!v.step()) return ended(-1);
  if (!testing::toMainMenu(c)) return unexpected("no main menu after the ship");
  if (c.sees(kSaveFailed)) {
    ++tally.saveFailures;
    outcome = "save failed; the screen:\n" + c.screenText();
  }
  c.type("Q");
  if (!v.step()) return ended(-1);
  if (v.waitAny({"Returning to"}) < 0) return unexpected("no return to the BBS");
  ++tally.finished;
  return ended(0);
}

// `nodes` threads, each a node running visits one after another until `sessions` have been started.
// Node 1 and node 2 open with the same new name at the same moment.
void runNodes(const std::string& dir, int nodes, int sessions, unsigned seed, Tally& tally,
              const std::function<void(std::mt19937&)>& beforeVisit = {}) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int n = 0; n < nodes; ++n) {
    threads.emplace_back([&, n] {
      std::mt19937 rnd(seed * 7919u + static_cast<unsigned>(n));
      for (int s; (s = next++) < sessions;) {
        int who = s < 2 ? 0 : static_cast<int>(rnd() % std::size(kNames));
        int roll = static_cast<int>(rnd() % 10);
        Fault fault = roll < 2 ? Fault::Kill : roll < 4 ? Fault::HangUp : Fault::None;
        if (beforeVisit) beforeVisit(rnd);
        playVisit(dir, kNames[who][0], kNames[who][1], fault, static_cast<int>(rnd() % 9), rnd, tally);
      }
    });
  }
  for (auto& t : threads) t.join();
}

// Every seated captain boards and leaves his ship once, one after another.
void settle(const std::string& dir, Tally& tally) {
  std::mt19937 rnd(1);
  testing::UniverseAudit before = testing::auditUniverse(dir, false);
  tally.offMapBeforeSettle = before.shipsOffMap;
  // Ships may be off the map now (a captain's node died while he was aboard), but nothing else may be
  // wrong, crash or not.
  for (const std::string& v : before.violations) ADD_FAILURE() << "before the last boardings: " << v;
  for (const std::string& name : testing::auditUniverse(dir, false).seatedNames) {
    auto blank = name.find(' ');
    // The disk has room again and no other node runs: this visit must go all the way.
    std::string outcome = playVisit(dir, name.substr(0, blank), name.substr(blank + 1), Fault::None, 0, rnd, tally);
    if (!outcome.empty()) ADD_FAILURE() << name << "'s last boarding: " << outcome;
  }
}

void expectSound(const std::string& dir, const Tally& tally, const char* run) {
  testing::UniverseAudit a = testing::auditUniverse(dir, true);
  std::printf("%s: %d sessions, %d hang-ups, %d kill -9, %d second logins refused, %d save failures told, "
              "%d closed, %d stopped on a refused write, %d visits finished; %d players, %d ships off the map before "
              "the last boarding, %d without a ship, %d leaked ship numbers, %zu violations\n",
              run, tally.sessions.load(), tally.hangUps.load(), tally.kills.load(), tally.refusedSecond.load(),
              tally.saveFailures.load(), tally.closed.load(), tally.stopped.load(), tally.finished.load(),
              a.seatedPlayers, tally.offMapBeforeSettle, a.shiplessPlayers, a.leakedNumbers, a.violations.size());
  for (const std::string& v : a.violations) ADD_FAILURE() << v;
  for (const std::string& p : tally.problems) ADD_FAILURE() << p;
  for (const std::string& name : tally.seated)
    EXPECT_NE(std::find(a.seatedNames.begin(), a.seatedNames.end(), name), a.seatedNames.end())
        << name << " was given a ship and is gone";
  EXPECT_EQ(a.tempFiles, 0) << "temporary files left behind";
}

TEST(NodesStress, CallersCrashesAndSameNamesOnSeveralNodes) {
  std::string dir = testing::makeTempDir("vt4471-nodes");
  ASSERT_TRUE(testing::makeUniverse(dir, 11));
  testing::installLocalNode(dir);
  Tally tally;
  unsigned seed = static_cast<unsigned>(setting("VT_NODES_SEED", 4471));
  runNodes(dir, setting("VT_NODES", 4), setting("VT_NODE_SESSIONS", 14), seed, tally);
  settle(dir, tally);
  expectSound(dir, tally, "nodes");
  testing::removeTree(dir);
}

// A small file system: the free space is drawn anew before every visit, from none to a few pages.
TEST(NodesStress, SmallFileSystemThatFillsUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; the full-disk runs were not made";
  std::string scratch = testing::makeTempDir("vt4471-universe");
  ASSERT_TRUE(testing::makeUniverse(scratch, 12));
  testing::installLocalNode(scratch);
  std::string dir = testing::makeTempDir("vt4471-small");
  uint64_t used = 0;
  for (const auto& e : std::filesystem::directory_iterator(scratch))
    if (e.is_regular_file()) used += (e.file_size() + 4095) / 4096 * 4096;
  std::string options = "size=" + std::to_string(used + 512 * 1024);
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    testing::removeTree(scratch);
    testing::removeTree(dir);
    GTEST_SKIP() << "tmpfs could not be mounted here; the full-disk runs were not made";
  }
  for (const auto& e : std::filesystem::directory_iterator(scratch))
    std::filesystem::copy(e.path(), dir + "/" + e.path().filename().string());
  testing::removeTree(scratch);
  std::string filler = dir + "/filler";
  int fd = ::open(filler.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  std::mutex fillMu;
  // Leaves 0 to 6 pages free: a new player table needs 3 pages beside the old one.
  auto refill = [&](std::mt19937& rnd) {
    std::lock_guard<std::mutex> l(fillMu);
    ::ftruncate(fd, 0);
    off_t size = 0;
    off_t step = 64 * 1024;
    while (step >= 4096) {
      if (::posix_fallocate(fd, size, step) == 0) size += step;
      else step /= 2;
    }
    off_t keep = static_cast<off_t>(rnd() % 7) * 4096;
    ::ftruncate(fd, size > keep ? size - keep : 0);
  };
  Tally tally;
  tally.fullDisk = true;
  unsigned seed = static_cast<unsigned>(setting("VT_NODES_SEED", 4471)) + 1;
  int runs = std::max(1, setting("VT_FULL_DISK_RUNS", 1));
  for (int r = 0; r < runs; ++r)
    runNodes(dir, 3, setting("VT_FULL_DISK_SESSIONS", 8), seed + static_cast<unsigned>(r), tally, refill);
  ::close(fd);
  ::unlink(filler.c_str());
  tally.fullDisk = false;
  settle(dir, tally);
  expectSound(dir, tally, "full disk");
  // VT_KEEP_FAILED=1 keeps the game directory of a failed run for a look (the tmpfs goes with the test).
  if (::testing::Test::HasFailure() && setting("VT_KEEP_FAILED", 0)) {
    std::string kept = testing::makeTempDir("vt4471-failed");
    for (const auto& e : std::filesystem::directory_iterator(dir))
      std::filesystem::copy(e.path(), kept + "/" + e.path().filename().string());
    std::printf("the failed run's game directory: %s\n", kept.c_str());
  }
  ::umount2(dir.c_str(), MNT_DETACH);
  testing::removeTree(dir);
}

}  // namespace
}  // namespace vt
