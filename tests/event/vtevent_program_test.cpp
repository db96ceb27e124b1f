// VtEvent as the sysop runs it: the real program on a universe made by Worldgen and played by a
// caller, refusing while nodes play, turning callers away while it works, killed halfway, and on a
// directory it cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "store/galaxy_map.h"
#include "store/object_store.h"
#include "store/player_file.h"
#include "store/store_state.h"
#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"
#include "universe_check.h"
#include "worldgen/worldgen_process.h"

namespace vt {
namespace {

// VT_BUILD_DIR is pasted to the next literal by the preprocessor, so the build has to define it as
// a quoted string.
const std::string kVtEvent = VT_BUILD_DIR "/VtEvent";
const std::string kHolder = VT_BUILD_DIR "/drivers/visit_lock_holder";

// "MM/01/YY" of the month m months before this one, on the real clock the programs use.
std::string monthsAgo(int m) {
  std::time_t now = std::time(nullptr);
  std::tm t = *std::localtime(&now);
  // tm_mon counts from 0 and tm_year from 1900. In March (tm_mon 2), m = 6 gives month -4; one
  // pass of the loop borrows a year and makes it 8, printed below as "09/01" of the year before.
  int month = t.tm_mon - m, year = t.tm_year;
  while (month < 0) {
    month += 12;
    --year;
  }
  char buf[32];
  // The day is fixed at 01, so going back from the 31st can't name a day the month lacks. The year
  // keeps two digits: 125 prints as 25.
  std::snprintf(buf, sizeof buf, "%02d/01/%02d", month + 1, year % 100);
  return buf;
}

// Takes the first computer-held objects of a kind off the map and frees their numbers, as the game
// does when they are destroyed.
void destroy(ObjectKind kind, int howMany) {
  int done = 0;
  for (int g = 1; g <= kGalaxies && done < howMany; ++g) {
    GalaxyMap m;
    readGalaxy(g, m);
    bool changed = false;
    for (int s = 1; s <= kSectors && done < howMany; ++s)
      for (int c = 1; c <= kCellsPerSector && done < howMany; ++c) {
        MapCell cell = m.at(s, c);
        // Only owners from -6 to 0 count as computer-held, so players' objects stay on the map.
        if (cell.Kind != kind || cell.Owner > 0 || cell.Owner < -6) continue;
        clearCell(s, c, m);
        freeRecordNo(kind, cell.RecordNo);
        changed = true;
        ++done;
      }
    // The cells above are cleared in memory only. Without this write the map on disk would still
    // name the numbers just freed, which universeFaults reports. Galaxies that lost nothing are
    // not rewritten.
    if (changed) writeGalaxy(m);
  }
  // ASSERT_EQ returns from the function on failure, so this function has to stay void. Fewer
  // objects than asked for would undermine the restore counts the tests expect.
  ASSERT_EQ(done, howMany);
}

// The game's files by name (the lock files, the log and the scripted caller's dumps aside).
std::map<std::string, std::string> snapshot(const testing::TestEnv& t) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(t.dir())) {
    std::string name = e.path().filename().string();
    // A refused run still adds to the log, and locks and callers leave files of their own, so
    // these would differ even when the universe is untouched.
    if (name.ends_with(".Lck") || name == "Vt4471.log" || name.ends_with(".scr") || name.starts_with("door.")) continue;
    files[name] = t.readFile(name);
  }
  return files;
}

// The names of the files that differ between two snapshots.
std::string changedFiles(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::string names;
  // This pass finds files altered or gone, the next one files that are new. An empty result
  // therefore means that both snapshots are the same.
  for (const auto& [name, content] : a)
    if (!b.count(name) || b.at(name) != content) names += name + " ";
  for (const auto& [name, content] : b)
    if (!a.count(name)) names += name + " ";
  return names;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class VtEventProgram : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, so no test runs without a universe. The fixed
  // seed gives each test the same starting world.
  void SetUp() override {
    resetStoreState();
    ASSERT_EQ(testing::runProgram(VT_BUILD_DIR "/Worldgen", {"--seed", "11", "Pat Sysop"}, t.dir()).exitCode, 0);
    testing::installLocalNode(t.dir());
  }
  void TearDown() override { resetStoreState(); }

  // Objects destroyed and messages left over several months.
  void playedUniverse(int lost = 4) {
    // The default of four is enough for a rebuild of each of these kinds, while the two ports
    // below stay short of it. A test that changes these numbers must also revisit the
    // "Restoring..." counts.
    destroy(ObjectKind::Ship, lost);
    destroy(ObjectKind::Planet, lost);
    destroy(ObjectKind::Mine, lost);
    destroy(ObjectKind::Port, 2);
    std::string msgs;
    // Seven lines, one per month: m = 0 gives object 1 a message dated this month, m = 6 gives
    // object 7 one dated six months back. The purge is expected to keep m = 0 to 3.
    for (int m = 0; m <= 6; ++m) msgs += std::to_string(m + 1) + " " + monthsAgo(m) + " 0 1 sent " + std::to_string(m) + "\r\n";
    t.writeFile("Planet.Msg", msgs);
  }

  testing::TestEnv t;
};

TEST_F(VtEventProgram, ServicesAPlayedUniverseAndTheGamePlaysOn) {
  {
    // The caller has to be gone before VtEvent starts, because a node still playing would make the
    // run wait. The exit is therefore asserted, not just expected.
    testing::ScriptedCaller first(testing::ScriptedCaller::Line::StdioPipes);
    first.start(t.dir(), {"/STDIO", "john", "smith"});
    ASSERT_TRUE(testing::newPlayerQuits(first)) << first.screenText();
    ASSERT_EQ(first.waitForExit(), 0);
  }
  playedUniverse();
  std::string ships = t.readFile("Ship.del");

  testing::ProcessResult r = testing::runProgram(kVtEvent, {}, t.dir(), {"VT4471_SEED=5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  // rfind with position 0 can match only at the start, so this checks that the banner comes first.
  EXPECT_EQ(r.out.rfind("Vantra 4471 Universe Maintenance Program.    ver.  2.95\n", 0), 0u);
  EXPECT_TRUE(r.out.ends_with("\nThe Universe has been Serviced.\n"));
  EXPECT_NE(r.out.find("Purging Old Messages..."), std::string::npos);
  for (const char* kind : {"Ship", "Planet", "Mine"})
    EXPECT_EQ(countOf(r.out, std::string("Restoring...") + kind + "   Restored."), 1) << kind;
  EXPECT_EQ(countOf(r.out, "Restoring..."), 3);  // two lost ports are not enough
  // About one in ten of the ships, ports, starbases and planets (devices are listed with two blanks).
  int checked = countOf(r.out, " Owned by ") - countOf(r.out, "  Owned by ");
  int resupplied = countOf(r.out, "   Re-Supplied ");
  EXPECT_GT(checked, 5000);
  // Whole-number form of "between 8 and 12 percent": with 6000 objects checked, 481 to 719
  // re-supplied would pass.
  EXPECT_GT(resupplied * 100, checked * 8);
  EXPECT_LT(resupplied * 100, checked * 12);

  std::string keptMessages;
  for (int m = 0; m <= 3; ++m) keptMessages += std::to_string(m + 1) + " " + monthsAgo(m) + " 0 1 sent " + std::to_string(m) + "\r\n";
  EXPECT_EQ(t.readFile("Planet.Msg"), keptMessages);
  // Exactly the first line must be gone. For "101\r\n205\r\n" the size is 10 and the first newline
  // is at 4, which leaves 10 - 4 - 1 = 5 bytes.
  EXPECT_EQ(t.readFile("Ship.del").size(), ships.size() - ships.find('\n') - 1);  // the first number reused
  for (const std::string& f : testing::universeFaults()) ADD_FAILURE() << f;
  EXPECT_NE(t.readFile("Vt4471.log").find("VtEvent"), std::string::npos);

  testing::ScriptedCaller next(testing::ScriptedCaller::Line::StdioPipes);
  next.start(t.dir(), {"/STDIO", "jane", "doe"});
  ASSERT_TRUE(next.waitForText("Who is Requesting a Starship ?")) << next.screenText();
  next.type("\r");
  ASSERT_TRUE(next.waitForText("What Will You Name Your Ship ?"));
  next.type("Rocinante\r");
  ASSERT_TRUE(next.waitForText("Would You Like to Use ANSI SOUND??"));
  next.type("n");
  ASSERT_TRUE(testing::toMainMenu(next)) << next.screenText();
  // The news must show the run's own entry, so this also proves that the game can read what
  // VtEvent wrote there.
  next.type("N");
  EXPECT_TRUE(next.waitForText("Event Maintenance Run.")) << next.screenText();
  next.hangUp();
  EXPECT_EQ(next.waitForExit(), 0);
}

// A run started in the background, its standard output read line by line.
class Background {
 public:
  Background(const std::string& dir, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      // Nothing of the test's other pipes (a lock holder's input) may stay open in the run.
      ::close_range(3, ~0U, 0);
      // 126 and 127 mark a run that never started, apart from the codes the tests expect of
      // VtEvent itself.
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::unsetenv("VT4471_SEED");
      std::vector<char*> argv{const_cast<char*>(kVtEvent.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the arguments by this null pointer. The strings belong to kVtEvent
      // and args, which outlive the call.
      argv.push_back(nullptr);
      ::execv(kVtEvent.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent's copy of the write end is closed by now, so read reports the end of output once
    // the run is gone. With it open, finish would sit out its whole time limit.
    from_ = out[0];
  }
  ~Background() {
    // finish sets pid_ to -1, so a run already reaped is not signalled again. The test matters
    // because kill with -1 addresses every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      finish();
    }
    if (from_ >= 0) ::close(from_);
  }
  // Reads until a line holding the text has arrived; false at the end of the output or after the limit.
  bool waitForLine(const std::string& text, int timeoutMs = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      struct pollfd p{from_, POLLIN, 0};
      // Short waits let the loop look at its deadline again even when the run prints nothing.
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(from_, buf, sizeof buf);
      if (n <= 0) return false;
      pending_.append(buf, static_cast<std::size_t>(n));
      // One read can bring several lines or stop in the middle of one. An unfinished tail stays in
      // pending_ until its newline arrives.
      for (std::size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        all_ += line + "\n";
        if (line.find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  // Call this before finish, while pid_ still names the run.
  void kill9() { ::kill(pid_, SIGKILL); }
  // Reads the rest of the output and returns the exit code (-1 after a signal).
  int finish() {
    // The marker is text the run doesn't print, so the loop reads on to the end of output or the
    // limit. Draining comes before waitpid because a run blocked on a full pipe would never exit.
    while (waitForLine("\x01never\x01", 60000)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return all_; }

 private:
  pid_t pid_ = -1;
  int from_ = -1;
  std::string pending_, all_;
};

TEST_F(VtEventProgram, WaitsForPlayingNodesAndTurnsNewCallersAway) {
  loadPlayers();
  playedUniverse();
  auto before = snapshot(t);
  // Waiting for "held" makes sure the lock is taken before VtEvent starts; otherwise the run could
  // slip in ahead of it.
  testing::Holder node(kHolder, {}, t.dir());
  ASSERT_EQ(node.waitForLine(), "held");

  testing::ProcessResult refused = testing::runProgram(kVtEvent, {"--wait", "1"}, t.dir());
  EXPECT_EQ(refused.exitCode, 75);
  EXPECT_NE(refused.out.find("waiting up to 1 second for the nodes now playing"), std::string::npos) << refused.out;
  EXPECT_NE(refused.err.find("still in use"), std::string::npos) << refused.err;
  EXPECT_EQ(changedFiles(snapshot(t), before), "");
  EXPECT_NE(t.readFile("Vt4471.log").find("still in use"), std::string::npos);

  Background run(t.dir(), {"--wait", "2m"});
  ASSERT_TRUE(run.waitForLine("waiting up to 2 minutes for the nodes now playing")) << run.output();
  {
    testing::ScriptedCaller caller(testing::ScriptedCaller::Line::StdioPipes);
    caller.start(t.dir(), {"/STDIO", "jane", "doe"});
    EXPECT_TRUE(caller.waitForText("The universe is being serviced.  Please try again in a few minutes."))
        << caller.screenText();
    EXPECT_EQ(caller.waitForExit(), 0);
  }
  // The node still holds its lock as well, so the message, not just the exit code, shows that the
  // waiting run is what stops this one.
  testing::ProcessResult second = testing::runProgram(kVtEvent, {"--wait", "0"}, t.dir());
  EXPECT_EQ(second.exitCode, 75);
  EXPECT_NE(second.out.find("another VtEvent"), std::string::npos) << second.out;
  EXPECT_EQ(changedFiles(snapshot(t), before), "");

  // Until here no game file may change. Letting the node go is what allows the waiting run to
  // work.
  node.stop();
  EXPECT_EQ(run.finish(), 0);
  EXPECT_NE(run.output().find("The Universe has been Serviced."), std::string::npos);
  EXPECT_NE(changedFiles(snapshot(t), before), "");
}

TEST_F(VtEventProgram, KilledAtItsSavePointsLeavesAConsistentUniverse) {
  loadPlayers();
  playedUniverse(12);  // enough lost objects for a rebuild in every run
  // A clean start means that a fault found later comes from a killed run and not from the setup.
  for (const std::string& f : testing::universeFaults()) ADD_FAILURE() << "before: " << f;
  const char* killPoints[] = {"Purging Old Messages", "Re-Supplied Ship", "Restoring...Ship",
                              "Re-Supplied Port",     "   Restored.",     "Restoring...Planet",
                              "Restoring...Mine",     "There Are",        "Seeker  Owned"};
  int seed = 1;
  // The runs share one universe, so each starts from what the killed ones before it left. Seeds go
  // from 1 to 9, one per point. The signal follows the line, so the run may already be a little
  // past it.
  for (const char* point : killPoints) {
    {
      Background run(t.dir(), {"--seed", std::to_string(seed++)});
      ASSERT_TRUE(run.waitForLine(point)) << point;
      run.kill9();
      // This reaps the process, so nothing can still be writing when the files are checked.
      run.finish();
    }
    for (const std::string& f : testing::universeFaults()) ADD_FAILURE() << "killed at " << point << ": " << f;
  }
  testing::ProcessResult r = testing::runProgram(kVtEvent, {}, t.dir());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const std::string& f : testing::universeFaults()) ADD_FAILURE() << "after a full run: " << f;
}

TEST_F(VtEventProgram, ReadOnlyGameDirectoryIsRefusedUntouched) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  loadPlayers();
  playedUniverse();
  auto before = snapshot(t);
  // Mode 0555 still lets another user enter and read the directory. Root is not held back by these
  // bits, hence the other user id for the run below.
  ASSERT_EQ(::chmod(t.dir().c_str(), 0555), 0);
  testing::ProcessResult r = testing::runProgram(kVtEvent, {}, t.dir(), {}, 65534);
  ::chmod(t.dir().c_str(), 0700);
  EXPECT_EQ(r.exitCode, 73) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  // The refusal has to come before the banner is printed.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(changedFiles(snapshot(t), before), "");
}

TEST_F(VtEventProgram, BadCommandLineIsAUsageError) {
  // The first element spells out its type because the list's element type can't be deduced from
  // bare braces; the others convert to it. The cases are a missing value, two values that aren't
  // numbers and an unknown word.
  for (std::vector<std::string> args : {std::vector<std::string>{"--wait"}, {"--wait", "ten"}, {"--seed", "x"}, {"now"}}) {
    testing::ProcessResult r = testing::runProgram(kVtEvent, args, t.dir());
    EXPECT_EQ(r.exitCode, 64) << args.back();
    EXPECT_NE(r.err.find("Usage: VtEvent"), std::string::npos);
  }
}

}  // namespace
}  // namespace vt
