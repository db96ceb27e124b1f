// Every way the door stops before a visit, by running the real program in a directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_dir_setup.h"
#include "run_program.h"
#include "support/game_dir.h"
#include "support/test_env.h"

namespace vt {
namespace {

const std::string kDoor = VT_BUILD_DIR "/Vt4471";
const std::vector<std::string> kNoPaint = {"VT4471_NO_PAINT=1"};

// A fresh directory for each test, made when the object is constructed and removed by the
// destructor, so it also goes away when an ASSERT leaves the test early.
struct Dir {
  std::string path = testing::makeTempDir("vt4471-door");
  ~Dir() { testing::removeTree(path); }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path + "/" + name, std::ios::binary) << content;
  }
  testing::ProgramResult run(const std::vector<std::string>& args) const { return testing::runProgram(kDoor, args, path, kNoPaint); }
};

std::string config(const std::string& dropDir, const std::string& dropName = "DORINFO1.DEF", const std::string& speed = "2400") {
  std::string t;
  for (std::string l : {std::string(""), std::string("5"), speed, std::string("Pat Sysop"), std::string("Nightside BBS"), dropDir,
                        dropName, std::string("7"), std::string("8"), std::string("5"), std::string("12 "),
                        std::string("0 3"), std::string("1"), std::string("1"), std::string("")})
    t += l + "\r\n";
  return t;
}

TEST(DoorFailures, MissingConfiguration) {
  Dir d;
  // The node number becomes part of the file name looked for, so /NODE 4 reports Vt44714.cfg. When
  // a name is given on the command line, the hint about running locally is left out.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, "\nVt4471.CFG File Not Found ... Execution Halted.\nTo Run Local type \"VT4471 Your Name\"\n"},
      {{"/NODE", "4"}, "\nVt44714.cfg File Not Found ... Execution Halted.\nTo Run Local type \"VT4471 Your Name\"\n"},
      {{"john", "smith"}, "\nVt4471.CFG File Not Found ... Execution Halted.\n"},
  };
  for (const auto& c : cases) {
    auto r = d.run(c.args);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, c.out);
  }
  // With the caller on standard input and output, the sysop's lines stay off the caller's link.
  auto r = d.run({"/STDIO"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.find("File Not Found"), std::string::npos);
  EXPECT_NE(r.err.find("Vt4471.CFG File Not Found ... Execution Halted."), std::string::npos);
}

TEST(DoorFailures, MissingDropFile) {
  Dir d;
  // An empty drop-file folder means the game directory itself, as the full path in the expected
  // message shows.
  d.write("Vt4471.CFG", config(""));
  auto r = d.run({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "\nNo USER file " + d.path + "/DORINFO1.DEF ... Execution Halted \nTo Run Local type \"VT4471 Your Name\" \n");
}

TEST(DoorFailures, ConfigurationNumberHoldingText) {
  Dir d;
  d.write("Vt4471.CFG", config("", "DORINFO1.DEF", "fast"));
  d.write("DORINFO1.DEF", "x\r\n");
  auto r = d.run({});
  EXPECT_EQ(r.exitCode, 1);
  // 55 is the exact length of the expected text, so the two must change together. The search below
  // then shows that the door went on to the drop file after reporting the bad number.
  EXPECT_EQ(r.out.substr(0, 55), "I/O Error....106\nVt4471.CFG line 3 must hold a number\n\n");
  EXPECT_NE(r.out.find("No USER file "), std::string::npos);
}

TEST(DoorFailures, DropFileNumberHoldingText) {
  Dir d;
  d.write("Vt4471.CFG", config(""));
  d.write("DORINFO1.DEF", "A\r\nB\r\nC\r\nCOM1\r\n2400\r\n0\r\nJOHN\r\nSMITH\r\nX\r\n1\r\n1\r\nplenty\r\n");
  auto r = d.run({});
  EXPECT_EQ(r.exitCode, 106);
  EXPECT_NE(r.out.find("Runtime error 106"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find("DORINFO1.DEF"), std::string::npos);
}

// A BBS that names a socket it did not hand over: the visit ends at once, and the sysop finds why in
// the game directory's log and in the BBS's log of the door's standard error.
TEST(DoorFailures, Door32SocketThatIsNotOpenIsLoggedWithItsReason) {
  Dir d;
  testing::prepareGameDir(d.path);
  std::string cfg;
  for (std::string l : {"", "1", "38400", "Pat Sysop", "Nightside BBS", "", "DOOR32.SYS", "6", "6", "3", "9", "0 0", "1", "1", ""})
    cfg += l + "\r\n";
  d.write("Vt4471.CFG", cfg);
  // The first line, 2, is the DOOR32.SYS type for a telnet link and the second is the socket's
  // descriptor; 199 has to be a number the door does not have open.
  d.write("DOOR32.SYS", "2\r\n199\r\n38400\r\nNightside BBS\r\n1\r\nJohn Smith\r\nJohn\r\n10\r\n60\r\n1\r\n3\r\n");
  // Just Vt4471.CFG exists here, so the run also relies on node 9 using it when there is no
  // Vt44719.cfg.
  auto r = d.run({"/NODE", "9"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  const std::string why = "no caller: DOOR32.SYS names socket 199, which is not an open descriptor";
  EXPECT_NE(r.err.find("node 9 John Smith: " + why), std::string::npos) << r.err;
  std::string log = testing::readFileBytes(d.path + "/Vt4471.log");
  auto start = log.find("Vt4471 node 9 John Smith: start, remote on socket 199");
  auto failure = log.find(why);
  auto end = log.find("Vt4471 node 9 John Smith: end, carrier lost");
  // These must stop the test on a miss: npos is the largest value, so a missing line could still
  // pass the order checks below.
  ASSERT_NE(start, std::string::npos) << log;
  ASSERT_NE(failure, std::string::npos) << log;
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_LT(start, failure);
  EXPECT_LT(failure, end);
}

// A start stopped by a missing file is a failure in the log too.
TEST(DoorFailures, StopsAreLogged) {
  Dir d;
  d.write("Vt4471.CFG", config("", "DORINFO1.DEF", "fast"));
  d.write("DORINFO1.DEF", "x\r\n");
  auto r = d.run({"/NODE", "9"});
  EXPECT_EQ(r.exitCode, 1);
  std::string log = testing::readFileBytes(d.path + "/Vt4471.log");
  // The log holds in one entry what the console shows on several lines, joined by " / ".
  EXPECT_NE(log.find("Vt4471 node 9: stopped: I/O Error....106 / Vt4471.CFG line 3 must hold a number / No USER file"),
            std::string::npos) << log;
}

TEST(DoorFailures, SpeedLineUnreadableGoesOn) {
  Dir d;
  d.write("Vt4471.CFG", config(""));
  d.write("DORINFO1.DEF", "A\r\nB\r\nC\r\nCOM0\r\nFAST\r\n0\r\nJOHN\r\nSMITH\r\nX\r\n1\r\n1\r\n30\r\n");
  auto r = d.run({});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.out.substr(0, 42), "Error Reading Baud Rate from Door file...\n");
  // The exact code is left open; what matters is that it is not 1, the code of the missing-file
  // stops above.
  EXPECT_NE(r.exitCode, 1);
}

}  // namespace
}  // namespace vt
