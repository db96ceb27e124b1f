// The game reset as the sysop meets it: the real Worldgen program run on a directory holding a game,
// with nodes playing, on garbage, on a directory it cannot write, and on a disk that fills up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/visit_lock.h"
#include "support/game_dir.h"
#include "support/test_env.h"
#include "universe_invariants.h"
#include "worldgen/command.h"
#include "worldgen/reset.h"
#include "worldgen/universe_files.h"
#include "worldgen/universe_reader.h"
#include "worldgen_process.h"

namespace vt::worldgen {
namespace {

const std::string kWorldgen = std::string(VT_BUILD_DIR) + "/Worldgen";
const std::string kHolder = std::string(VT_BUILD_DIR) + "/drivers/visit_lock_holder";

// The fixed default seed makes runs repeatable; a test that needs a different universe passes its
// own arguments.
testing::ProcessResult worldgen(const testing::TestEnv& t, std::vector<std::string> args = {"--seed", "1", "Pat"}) {
  return testing::runProgram(kWorldgen, args, t.dir());
}

// Maps file names to contents, so comparing two snapshots finds added, removed and changed files.
// Directories are left out, which is why the tests look for the staging directory separately.
std::map<std::string, std::string> snapshot(const testing::TestEnv& t) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(t.dir()))
    if (e.is_regular_file()) files[e.path().filename().string()] = t.readFile(e.path().filename().string());
  return files;
}

// A failed read returns from this helper alone, not from the calling test. Each problem found is
// then reported as a failure of its own.
void expectSoundUniverse() {
  Universe u;
  ASSERT_TRUE(readUniverse(&u).ok());
  for (const std::string& p : testing::universeProblems(u)) ADD_FAILURE() << p;
}

// Files of a game in progress, and the ones a reset must leave alone.
const std::vector<std::string> kKept = {"Vt4471.HOF", "Vt4471.CFG", "Vt44712.cfg", "LocSnd.Flg", "Comport.dta",
                                        "Vt4471.EMU", "Vt4471.SCR", "Ship.ans",    "Vt4471.DOC", "Datefil.Dat"};

// Adds leftovers of play to a directory that already holds a universe. The contents merely need to
// be present and recognisable.
void playSomeGame(const testing::TestEnv& t) {
  t.writeFile("Player.dta", std::string(9300, 'p'));
  t.writeFile("Player.cnt", "3\r\n");
  t.writeFile("Vt4471.Aly", std::string(110, 'a'));
  t.writeFile("Vt4471.Nws", "12/15/26 1 -3 2 1 4\r\n");
  t.writeFile("Player.Msg", "2 A12/15/26 1 B hello\r\n");
  t.writeFile("PLANET.MSG", "17 A12/15/26 1 B mine now\r\n");
  t.writeFile("Ship.Msg", "4 A12/15/26 1 B hi\r\n");
  t.writeFile("JustDied.Usr", "Some Body\r\n");
  t.writeFile("Pllist.Dta", std::string(98, '\1'));
  t.writeFile("Ship.del", "12\r\n7\r\n");
  t.writeFile("Mine.tmp", "3\r\n");
  // Each kept file contains its own name, so a file that was swapped or overwritten shows up as
  // well as a missing one.
  for (const std::string& k : kKept) t.writeFile(k, "kept " + k + "\r\n");
}

TEST(GameReset, ClearsThePlayedGameAndKeepsTheInstallation) {
  testing::TestEnv t;
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);
  // Made with seed 1; the reset below uses seed 2, so an unchanged map would mean that nothing was
  // replaced.
  std::string oldMap = t.readFile("Galaxy.dta");
  playSomeGame(t);

  testing::ProcessResult r = worldgen(t, {"--seed", "2", "Pat", "Sysop"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  EXPECT_NE(r.out.find("seed 2"), std::string::npos);
  EXPECT_NE(r.out.find("Universe ready"), std::string::npos);

  for (const char* gone : {"Player.dta", "Player.cnt", "Vt4471.Aly", "Vt4471.Nws", "Player.Msg", "PLANET.MSG",
                           "Ship.Msg", "JustDied.Usr", "Pllist.Dta", "Ship.del", "Mine.tmp"})
    EXPECT_FALSE(t.exists(gone)) << gone;
  for (const std::string& k : kKept) EXPECT_EQ(t.readFile(k), "kept " + k + "\r\n") << k;
  EXPECT_FALSE(t.exists(kStagingDir));
  EXPECT_NE(t.readFile("Galaxy.dta"), oldMap);
  expectSoundUniverse();
}

TEST(GameReset, ReplacesGarbageFilesOfTheSameNamesInAnyCase) {
  testing::TestEnv t;
  // Two spellings of one name can stand side by side where file names are case-sensitive. The
  // reset has to leave a single file, spelled its own way.
  t.writeFile("GALAXY.DTA", "not a map");
  t.writeFile("galaxy.dta", std::string(5000, '\xff'));
  t.writeFile("Galaxies.dta", "\x1a\x00garbage");
  t.writeFile("Ship.dta", std::string(1001, '\x7f'));
  t.writeFile("ship.NDX", "minus one\r\n");
  t.writeFile("Planet.ndx", "99999999999999999999");
  t.writeFile("SEEKER.DEL", "x\r\n\r\n-4\r\n");
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);

  std::map<std::string, int> variants;
  for (const auto& e : std::filesystem::directory_iterator(t.dir())) {
    std::string lower = e.path().filename().string();
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ++variants[lower];
  }
  for (const std::string& name : universeFileNames()) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // One variant left means the old spellings are gone, and the next check makes sure that the
    // survivor has the exact name.
    EXPECT_EQ(variants[lower], 1) << name;
    EXPECT_TRUE(t.exists(name)) << name;
  }
  // Looking up an absent name in the map yields 0, so this holds when no spelling of the file is
  // left.
  EXPECT_EQ(variants["seeker.del"], 0);
  expectSoundUniverse();
}

TEST(GameReset, RefusesWhileANodePlaysOrAnotherWorldgenRuns) {
  testing::TestEnv t;
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);
  playSomeGame(t);
  auto before = snapshot(t);
  {
    testing::Holder node(kHolder, {}, t.dir());
    // Waiting for this line makes sure that the lock is taken before Worldgen starts; otherwise
    // the result would depend on which process was quicker.
    ASSERT_EQ(node.waitForLine(), "held");
    testing::Holder secondNode(kHolder, {}, t.dir());  // visits share the lock
    ASSERT_EQ(secondNode.waitForLine(), "held");
    testing::ProcessResult r = worldgen(t);
    EXPECT_EQ(r.exitCode, kExitInUse);
    EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(t), before);
  }
  {
    // The visiting holders went out of scope with the block above, so this one can get the lock
    // alone.
    testing::Holder other(kHolder, {"exclusive"}, t.dir());
    ASSERT_EQ(other.waitForLine(), "held");
    testing::ProcessResult r = worldgen(t);
    EXPECT_EQ(r.exitCode, kExitInUse);
    EXPECT_NE(r.err.find("another Worldgen"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(t), before);

    // A node starting meanwhile waits for the new universe and gives up after its wait.
    VisitLock visit;
    Status s = holdVisitLock(&visit, 500);
    EXPECT_EQ(s.code, kAccessDenied);
    // A failed wait must not leave the lock object believing that it holds something.
    EXPECT_FALSE(visit.held());
  }
  // Everybody gone: the reset goes ahead.
  EXPECT_EQ(worldgen(t).exitCode, kExitOk);
  EXPECT_FALSE(t.exists("Player.dta"));
}

TEST(VisitLock, VisitsShareItAndWorldgenTakesItAlone) {
  testing::TestEnv t;
  VisitLock a, b, w;
  VisitLockHolder holder;
  ASSERT_TRUE(holdVisitLock(&a).ok());
  ASSERT_TRUE(holdVisitLock(&b).ok());
  EXPECT_EQ(tryHoldUniverseLock(&w, &holder).code, kAccessDenied);
  EXPECT_EQ(holder, VisitLockHolder::Visits);
  a.release();
  // One visit has ended but b still holds its share, so the exclusive lock must be refused again.
  EXPECT_EQ(tryHoldUniverseLock(&w, &holder).code, kAccessDenied);
  b = VisitLock();  // moving an empty lock in releases the held one
  ASSERT_TRUE(tryHoldUniverseLock(&w, &holder).ok());
  EXPECT_EQ(holder, VisitLockHolder::None);
  // The refusal works the other way too: while w holds the lock alone, a visit waits and then
  // fails. It succeeds once w lets go.
  EXPECT_EQ(holdVisitLock(&a, 200).code, kAccessDenied);
  w.release();
  EXPECT_TRUE(holdVisitLock(&a, 200).ok());
}

TEST(GameReset, UnwritableDirectoryIsRefusedAndLeftAlone) {
  testing::TestEnv t;
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);
  playSomeGame(t);
  // 0555 allows reading and listing but no creating, renaming or deleting, so the snapshots still
  // work. The test stops here if the mode cannot be set.
  ASSERT_EQ(::chmod(t.dir().c_str(), 0555), 0);
  auto before = snapshot(t);
  // Root writes anywhere, so as root the program runs as the unprivileged user "nobody".
  testing::ProcessResult r = testing::runProgram(kWorldgen, {"Pat"}, t.dir(), {}, ::geteuid() == 0 ? 65534 : 0);
  ::chmod(t.dir().c_str(), 0755);
  // Write permission was given back before these checks, so the directory can be cleaned up even
  // when one of them fails.
  EXPECT_EQ(r.exitCode, kExitCantCreate) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Nothing was changed"), std::string::npos) << r.err;
  EXPECT_EQ(snapshot(t), before);
  EXPECT_FALSE(t.exists(kStagingDir));
}

TEST(GameReset, DirectoryInTheWayOfAFileIsRefusedBeforeAnythingChanges) {
  testing::TestEnv t;
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);
  playSomeGame(t);
  // The real file goes first, so that the directory is the one entry with this name in any case.
  // Its different spelling shows that the check ignores case.
  std::filesystem::remove(t.path("Probe.ndx"));
  std::filesystem::create_directory(t.path("probe.NDX"));
  auto before = snapshot(t);
  testing::ProcessResult r = worldgen(t);
  EXPECT_EQ(r.exitCode, kExitCantCreate);
  EXPECT_NE(r.err.find("is a directory"), std::string::npos) << r.err;
  EXPECT_EQ(snapshot(t), before);
}

// A disk that fills up while the new universe is written: the old game stays whole.
class FullDiskEnv : public ForwardingEnv {
 public:
  using ForwardingEnv::ForwardingEnv;
  // Fails just the opening for writing of Galaxy.dta under the staging directory. Reads, other
  // files and the live map are passed on, so the run gets well into its work before the error.
  Status openFile(std::string_view name, const OpenOptions& o, std::unique_ptr<File>* f) override {
    if (o.write && name.find("Galaxy.dta") != std::string_view::npos && name.find(kStagingDir) == 0)
      return Status::error(kDiskWriteError, "write", name);
    return ForwardingEnv::openFile(name, o, f);
  }
};

TEST(GameReset, FullDiskLeavesTheOldGameWhole) {
  testing::TestEnv t;
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);
  playSomeGame(t);
  auto before = snapshot(t);
  // Worldgen is called inside the test process here, because a separate program would not see the
  // replaced environment.
  FullDiskEnv full(&t);
  setEnv(&full);
  Options o;
  o.seed = 5;
  std::ostringstream out, err;
  int rc = runWorldgen(o, out, err);
  // Put back before full goes out of scope and before the files are examined.
  setEnv(&t);
  EXPECT_EQ(rc, kExitIoError);
  EXPECT_NE(err.str().find("left as it was"), std::string::npos) << err.str();
  // The lock file is taken out on both sides, so what a run does to it does not count as a change
  // to the game.
  before.erase("Vt4471.Lck");
  auto after = snapshot(t);
  after.erase("Vt4471.Lck");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(t.exists(kStagingDir));
}

// Worldgen killed at any moment of moving the new universe in: what the next start finds is finished,
// so the directory holds the new universe whole (the old one stays whole when it dies before that).
class DiesAtRename : public ForwardingEnv {
 public:
  // The second argument is the number of renames that still succeed: with 2, the third and each
  // later one fail.
  DiesAtRename(Env* e, int survives) : ForwardingEnv(e), left_(survives) {}
  Status renameFile(std::string_view from, std::string_view to) override {
    // The count keeps falling below zero, so after the first failure no rename succeeds again, as
    // if the process were dead.
    if (left_-- <= 0) return Status::error(kDiskWriteError, "rename", from);
    return ForwardingEnv::renameFile(from, to);
  }

 private:
  int left_;
};

TEST(GameReset, KilledWhileMovingTheUniverseInIsFinishedAtTheNextStart) {
  // An undisturbed run with the same seed. Equal seeds give equal files, so the recovered
  // universes can be compared with it byte by byte.
  std::string reference = testing::makeTempDir("vt4471-reference");
  ASSERT_EQ(testing::runProgram(kWorldgen, {"--seed", "5", "Pat"}, reference).exitCode, kExitOk);
  const int files = static_cast<int>(universeFileNames().size());
  // Tries each stopping point from before the first rename to just before the last universe file.
  // Staying below the number of files leaves at least one rename to fail.
  for (int renames = 0; renames < files; ++renames) {
    testing::TestEnv t;
    ASSERT_EQ(worldgen(t).exitCode, kExitOk);
    playSomeGame(t);
    DiesAtRename dies(&t, renames);
    setEnv(&dies);
    Options o;
    o.seed = 5;
    std::ostringstream out, err;
    EXPECT_EQ(runWorldgen(o, out, err), kExitIoError);
    // Needed before recovery, which has to rename the remaining files and would fail in the dying
    // environment.
    setEnv(&t);
    // True even with 0 renames done: the staged universe is complete by then, so it has to be
    // moved in rather than thrown away.
    EXPECT_TRUE(resetInterrupted()) << renames;
    ASSERT_TRUE(finishInterruptedReset().ok()) << renames;
    EXPECT_FALSE(resetInterrupted());
    EXPECT_FALSE(t.exists(kStagingDir)) << renames;
    for (const std::string& name : universeFileNames())
      if (name != "Galaxies.dta")  // its first line names the day and the sysop
        EXPECT_EQ(t.readFile(name), testing::readFileBytes(reference + "/" + name)) << name << " after " << renames;
    // Recovery must also clear the played game, not just move files, or old players would turn up
    // in the new universe.
    for (const char* gone : {"Player.dta", "Vt4471.Nws", "Ship.del", "Mine.tmp"}) EXPECT_FALSE(t.exists(gone)) << gone;
    for (const std::string& k : kKept) EXPECT_EQ(t.readFile(k), "kept " + k + "\r\n") << k;
  }
  testing::removeTree(reference);
}

TEST(GameReset, StagingLeftByAWorldgenKilledBeforeItWasCompleteIsRemoved) {
  testing::TestEnv t;
  ASSERT_EQ(worldgen(t).exitCode, kExitOk);
  std::string map = t.readFile("Galaxy.dta");
  std::filesystem::create_directory(t.path(kStagingDir));
  // A staged map without the rest stands for a run that died while writing, so it must not be
  // taken for an interrupted move.
  t.writeFile(std::string(kStagingDir) + "/Galaxy.dta", "half");
  EXPECT_FALSE(resetInterrupted());
  EXPECT_TRUE(finishInterruptedReset().ok());
  EXPECT_EQ(t.readFile("Galaxy.dta"), map);  // an unfinished staging never replaces anything
  ASSERT_EQ(worldgen(t, {"--seed", "3", "Pat"}).exitCode, kExitOk);
  EXPECT_FALSE(t.exists(kStagingDir));
  expectSoundUniverse();
}

TEST(WorldgenCommandLine, BadInputIsRefusedBeforeTouchingTheDirectory) {
  testing::TestEnv t;
  // In turn: a name far too long, a seed that is no number, a seed option without its value, and
  // an unknown option.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {std::string(5000, 'X')}, {"--seed", "many"}, {"--seed"}, {"--colour", "Pat"}}) {
    testing::ProcessResult r = worldgen(t, args);
    EXPECT_EQ(r.exitCode, kExitUsage) << args[0];
    EXPECT_NE(r.err.find("Usage"), std::string::npos);
  }
  // Nothing at all may have been created, not even a lock file, so the arguments are checked
  // before the directory is used.
  EXPECT_TRUE(std::filesystem::is_empty(t.dir()));
  testing::ProcessResult r = testing::runProgram(kWorldgen, {"Pat"}, t.dir(), {"VT4471_SEED=12"});
  EXPECT_EQ(r.exitCode, kExitOk);
  EXPECT_NE(r.out.find("seed 12"), std::string::npos);
}

// One command line with its expected result. The name and seed matter just when ok is true, and a
// null seedVariable means that the variable is not set.
struct ParseCase {
  std::vector<std::string> args;
  const char* seedVariable;
  bool ok;
  std::string name;
  std::optional<uint64_t> seed;
};

TEST(WorldgenCommandLine, ParsesNameAndSeed) {
  const std::string name25(25, 'n');
  // The refusals sit at the limits: 25 characters pass and 26 do not, and 18446744073709551616 is
  // one more than 64 bits can hold. A tab in the name, a negative seed and a malformed variable
  // are refused too, while "--" turns what follows into the name.
  const std::vector<ParseCase> cases = {
      {{}, nullptr, true, "", std::nullopt},
      {{"Pat", "Sysop"}, nullptr, true, "Pat Sysop", std::nullopt},
      {{"Pat Sysop"}, nullptr, true, "Pat Sysop", std::nullopt},
      {{"--seed", "42", "Pat"}, nullptr, true, "Pat", 42},
      {{"Pat", "--seed=7"}, "9", true, "Pat", 7},  // the option wins over the variable
      {{"Pat"}, "9", true, "Pat", 9},
      {{"--", "--seed", "3"}, nullptr, true, "--seed 3", std::nullopt},
      {{name25}, nullptr, true, name25, std::nullopt},
      {{name25 + "n"}, nullptr, false, "", std::nullopt},
      {{"Pat\tSysop"}, nullptr, false, "", std::nullopt},
      {{"--seed", "-1"}, nullptr, false, "", std::nullopt},
      {{"--seed", "18446744073709551616"}, nullptr, false, "", std::nullopt},
      {{"Pat"}, "x1", false, "", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    Options o;
    std::string error;
    bool ok = parseCommandLine(c.args, c.seedVariable, &o, &error);
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    ASSERT_EQ(ok, c.ok) << shown << ": " << error;
    // The result already matched the expectation, so this is a wanted refusal: it must explain
    // itself, and the outputs are not looked at.
    if (!ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.sysopName, c.name) << shown;
    EXPECT_EQ(o.seed, c.seed) << shown;
  }
}

TEST(GameReset, ListsTheFilesOfAPlayedGame) {
  std::vector<std::string> files = playedStateFiles();
  for (const char* f : {"Player.dta", "Player.cnt", "Vt4471.Aly", "Vt4471.Nws", "Player.Msg", "JustDied.Usr",
                        "Pllist.Dta", "Seeker.Msg"})
    EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
  // The kept files must be missing from the list, since a reset would otherwise delete the
  // installation's settings and scores.
  for (const std::string& k : kKept) EXPECT_EQ(std::find(files.begin(), files.end(), k), files.end()) << k;
}

}  // namespace
}  // namespace vt::worldgen

namespace vt::worldgen {
namespace {

// The sysop manual is shipped as DOS text: every line ends in CR LF and fits an 80-column screen.
TEST(SysopManual, IsDosTextWithAWorldgenChapter) {
  // Binary mode keeps the CR bytes, which a text-mode read may drop on some platforms.
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/assets/Vt4471.DOC", std::ios::binary);
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(doc.empty());
  EXPECT_NE(doc.find("CHAPTER 1  WORLDGEN"), std::string::npos);
  std::size_t start = 0;
  while (start < doc.size()) {
    std::size_t lf = doc.find('\n', start);
    // This has to stop the test: going on with npos would wrap start round to 0 and loop for ever.
    ASSERT_NE(lf, std::string::npos) << "last line without CR LF";
    // The first half keeps an LF at the very start of a line from being paired with a byte before
    // that line. An empty line is CR LF, with lf at start + 1.
    ASSERT_TRUE(lf > start && doc[lf - 1] == '\r') << "line at byte " << start;
    // The length leaves out the CR: with start 100 and lf 180 the line has 79 characters and
    // passes, with lf 181 it has 80 and fails.
    EXPECT_LE(lf - 1 - start, 79u) << "line at byte " << start;
    start = lf + 1;
  }
}

}  // namespace
}  // namespace vt::worldgen
