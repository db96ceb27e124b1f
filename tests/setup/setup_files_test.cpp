// Installation copies, path tidying and the backup of a game before a reset, on real directories.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "setup/game_reset.h"
#include "setup/install_game.h"
#include "setup/setup_files.h"
#include "support/game_dir.h"
#include "support/test_env.h"

namespace vt::setup {
namespace {

namespace fs = std::filesystem;
using vt::testing::makeTempDir;
using vt::testing::readFileBytes;
using vt::testing::removeTree;

// The temporary stream closes at the end of the statement, so the content is on disk before the
// next line runs. Binary mode keeps the bytes as given.
void writeFile(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

class SetupFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir("vt-setup");
    fs::create_directory(dir + "/src");
    fs::create_directory(dir + "/game");
  }
  void TearDown() override { removeTree(dir); }
  std::string dir;
};

TEST_F(SetupFiles, CopyFindsNamesRegardlessOfCaseAndKeepsProgramsRunnable) {
  writeFile(dir + "/src/vt4471", "#!/bin/sh\n");
  ::chmod((dir + "/src/vt4471").c_str(), 0755);
  writeFile(dir + "/game/VT4471", "old");  // an older copy under another case is the one replaced
  Status s;
  // The source is found as "vt4471" despite its case, and the copy takes over the existing target
  // name "VT4471".
  ASSERT_EQ(copyFile(dir + "/src/" + installedName("Vt4471.EXE"), dir + "/game/", &s), CopyResult::Copied) << s.text();
  EXPECT_EQ(readFileBytes(dir + "/game/VT4471"), "#!/bin/sh\n");
  // A second file differing only in case would leave two programs side by side. The check relies
  // on a file system that tells upper and lower case apart.
  EXPECT_FALSE(fs::exists(dir + "/game/Vt4471"));
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/game/VT4471").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which must come from the source
  // and not from the old file.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_FALSE(fs::exists(dir + "/game/SETUP.new"));
}

TEST_F(SetupFiles, CopyFailuresSayWhyAndLeaveTheOldFile) {
  Status s;
  EXPECT_EQ(copyFile(dir + "/src/Ship.Ans", dir + "/game/", &s), CopyResult::SourceMissing);
  // The source is missing here as well, so this result also shows that the target directory is
  // checked first.
  EXPECT_EQ(copyFile(dir + "/src/Ship.Ans", dir + "/nowhere", &s), CopyResult::TargetMissing);
  // The copy cannot be written (here its temporary name is taken by a directory): the old file stays.
  writeFile(dir + "/src/Ship.Ans", "new");
  writeFile(dir + "/game/Ship.Ans", "old");
  fs::create_directory(dir + "/game/SETUP.new");
  EXPECT_EQ(copyFile(dir + "/src/Ship.Ans", dir + "/game/", &s), CopyResult::Failed);
  EXPECT_EQ(s.code, kAccessDenied);
  EXPECT_EQ(readFileBytes(dir + "/game/Ship.Ans"), "old");
}

TEST_F(SetupFiles, PathsAreTidiedAndTargetsChecked) {
  EXPECT_EQ(tidyPath("/srv/MY DOOR"), "/srv/MYDOOR/");
  EXPECT_EQ(tidyPath("C:\\MY DOOR"), "C:\\MYDOOR\\");
  EXPECT_EQ(tidyPath("/srv/my door/"), "/srv/my door/");  // a final separator keeps its blanks
  EXPECT_EQ(targetProblem(dir + "/src/", dir + "/src/"), "same");
  // Dots are resolved before comparing, so another spelling of the source directory is still
  // recognised as the same.
  EXPECT_EQ(targetProblem(dir + "/src/", dir + "/./src/../src/"), "same");
  EXPECT_NE(targetProblem(dir + "/src/", dir + "/src/game/"), "");
  // "srcgame" begins with the letters of "src" but lies beside it. A bare prefix comparison would
  // reject it wrongly.
  EXPECT_EQ(targetProblem(dir + "/src/", dir + "/srcgame/"), "");
  EXPECT_EQ(targetProblem(dir + "/src/", dir + "/game/"), "");
  // The "*.*" at the end is a pattern, not a file name: the question is whether the directory
  // before it exists.
  EXPECT_TRUE(pathExists(dir + "/src/*.*"));
  EXPECT_TRUE(pathExists(dir + "\\src\\*.*"));
  EXPECT_FALSE(pathExists(dir + "/none/*.*"));
  EXPECT_FALSE(pathExists("C:\\BBS\\Vt4471\\*.*"));
}

TEST_F(SetupFiles, BackupHoldsEveryDataFileAndNothingElse) {
  vt::testing::TestEnv env;  // its clock names the folder
  std::string game = dir + "/game/";
  for (std::string name : {"Galaxy.dta", "galaxies.DTA", "Ship.dta", "Ship.ndx", "Player.dta", "Vt4471.HOF",
                           "Vt4471.Nws", "Vt4471.CFG", "Vt4471", "Ship.Ans"})
    writeFile(game + name, "data of " + name);
  std::string cwd = fs::current_path();
  // backupGameData takes no path and works in the current directory, which belongs to the whole
  // process. The old one is restored before the results are asserted, since a failed assertion
  // would leave the test while still inside the directory to be removed.
  ASSERT_EQ(::chdir(game.c_str()), 0);
  std::string folder, second;
  Status s = backupGameData(&folder);
  Status s2 = backupGameData(&second);
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
  ASSERT_TRUE(s) << s.text();
  ASSERT_TRUE(s2) << s2.text();
  EXPECT_EQ(folder, "Backup-20261216-100000");
  EXPECT_EQ(second, "Backup-20261216-100000-2");  // the same second: a folder of its own
  std::set<std::string> held;
  // Reading the names into a set makes the comparison independent of directory order. The
  // configuration, the program and the picture file must be absent.
  for (const auto& e : fs::directory_iterator(game + folder)) held.insert(e.path().filename().string());
  EXPECT_EQ(held, (std::set<std::string>{"Galaxy.dta", "galaxies.DTA", "Ship.dta", "Ship.ndx", "Player.dta",
                                         "Vt4471.HOF", "Vt4471.Nws"}));
  EXPECT_EQ(readFileBytes(game + folder + "/galaxies.DTA"), "data of galaxies.DTA");
}

TEST_F(SetupFiles, NothingToBackUpMakesNoFolder) {
  std::string cwd = fs::current_path();
  ASSERT_EQ(::chdir((dir + "/game").c_str()), 0);
  // The preset "x" proves that the call clears the name itself. Success with an empty name tells
  // the caller that there was nothing to keep.
  std::string folder = "x";
  Status s = backupGameData(&folder);
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
  EXPECT_TRUE(s);
  EXPECT_EQ(folder, "");
  EXPECT_TRUE(fs::is_empty(dir + "/game"));
}

}  // namespace
}  // namespace vt::setup
