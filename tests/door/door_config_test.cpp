/*
 * Runs prepareDoorSetup on configuration and drop files written into a test directory, and checks
 * the setup, notices and exit code that come back. The configuration is read first: its lines give
 * the drop file's directory and name and the numbers of the lines that hold the caller's name,
 * speed and time. The drop file is then read through those numbers, unless a caller's name on the
 * command line makes the run local. Exit code -1 means the run goes on and 1 that it halts. The
 * last test feeds random text straight to the two parsers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "door/door_config.h"
#include "door/drop_file.h"
#include "door/node_config.h"
#include "platform/random.h"
#include "door/text_format.h"
#include "support/test_env.h"

namespace vt {
namespace {

// Node configuration lines as SETUP writes them, with the lines a case changes.
struct ConfigLines {
  std::string lines[15] = {"", "1", "2400", "Pat Sysop", "Nightside BBS", "C:\\BBS\\Vt4471", "Dorinfo1.DEF",
                           "7", "8", "5", "12 ", "0 3", "1", "1", ""};
  std::string text(const char* eol = "\r\n") const {
    std::string t;
    for (const auto& l : lines) t += l + eol;
    return t;
  }
};

// DORINFO1.DEF of a caller John Smith at 2400 bit/s with 45 minutes.
std::string dorinfo(const std::string& eol = "\r\n", const std::string& first = "JOHN",
                    const std::string& last = "SMITH", const std::string& speed = "2400 BAUD,N,8,1",
                    const std::string& minutes = "45", const std::string& port = "COM1") {
  std::string lines[] = {"NIGHTSIDE BBS", "PAT", "SYSOP", port, speed, "0", first, last, "SPRINGFIELD", "1", "100", minutes};
  std::string t;
  for (const auto& l : lines) t += l + eol;
  return t;
}

// User names are kept blank-filled to 25 characters, so the expected ones must be as well. The
// name passed in must not be longer than 25, because the subtraction is unsigned.
std::string padded(const std::string& name) { return name + std::string(25 - name.size(), ' '); }

TEST(DoorConfig, DorinfoWithSetupDefaults) {
  testing::TestEnv t;
  t.writeFile("Vt4471.CFG", ConfigLines{}.text());
  t.writeFile("DORINFO1.DEF", dorinfo());
  DoorSetupResult r = prepareDoorSetup({});
  ASSERT_EQ(r.exitCode, -1);
  // Falling back to the game directory is reported by the flag below and adds no notice.
  EXPECT_TRUE(r.notices.empty());
  EXPECT_TRUE(r.dropDirFellBack);  // C:\BBS\Vt4471 does not exist here: the game directory is read
  const DoorSetup& s = r.setup;
  EXPECT_EQ(s.config.userName, padded("John Smith"));
  // Only the number at the front of "2400 BAUD,N,8,1" counts.
  EXPECT_EQ(s.lineSpeed, 2400);
  EXPECT_EQ(s.config.timeLimit, 45);
  EXPECT_EQ(s.config.minutesUsed, 3);
  EXPECT_EQ(s.config.sysopName, "Pat Sysop");
  EXPECT_EQ(s.config.bbsName, "Nightside BBS");
  EXPECT_EQ(s.config.doorFileDir, "C:\\BBS\\Vt4471");
  EXPECT_EQ(s.comPort, 1);
  EXPECT_FALSE(s.local);
  EXPECT_TRUE(s.config.rtsHandshake);
  EXPECT_TRUE(s.config.ctsHandshake);
  // The configuration asks for "Dorinfo1.DEF" and the file on disk is "DORINFO1.DEF": the name is
  // matched without regard to case, and the path keeps the spelling found on disk.
  EXPECT_EQ(s.dropFilePath, t.path("DORINFO1.DEF"));
}

// The same caller through the quirks real BBSes write.
TEST(DoorConfig, DropFileQuirks) {
  struct Case {
    const char* label;
    std::string configEol;
    std::string drop;
    std::string name;
    int speed;
    int timeLimit;
    // Port COM0 or a speed line of "0 KB" makes the run local. A speed that cannot be read also
    // ends up as 0, but that caller stays remote.
    bool local;
    std::vector<std::string> notices;
  } cases[] = {
      {"LF only", "\n", dorinfo("\n"), "John Smith", 2400, 45, false, {}},
      {"lower case, no final line end", "\r\n", dorinfo("\r\n", "john", "smith").substr(0, dorinfo("\r\n", "john", "smith").size() - 2),
       "John Smith", 2400, 45, false, {}},
      {"Ctrl-Z and trailing lines", "\r\n", dorinfo() + "\r\n\r\nEXTRA\r\n\x1a garbage", "John Smith", 2400, 45, false, {}},
      {"missing time line", "\r\n", dorinfo().substr(0, dorinfo().rfind("45")), "John Smith", 2400, 60, false, {}},
      {"COM0 makes a local run", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "2400 BAUD,N,8,1", "45", "COM0"), "John Smith", 2400, 45,
       true, {}},
      {"KB speed", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "0 KB"), "John Smith", 0, 45, true, {}},
      {"speed with blanks", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "  19200"), "John Smith", 19200, 45, false, {}},
      {"speed unreadable", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "FAST"), "John Smith", 0, 45, false,
       {"Error Reading Baud Rate from Door file..."}},
      {"speed overflow", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "99999999999"), "John Smith", 0, 45, false,
       {"Error Reading Baud Rate from Door file..."}},
      {"full name on both lines", "\r\n", dorinfo("\r\n", "JOHN SMITH", "JOHN SMITH"), "John Smith", 2400, 45, false, {}},
      {"one-word name", "\r\n", dorinfo("\r\n", "SYSOP", "SYSOP"), "Sysop", 2400, 45, false, {}},
      // The first name is cut only from the front of the last-name line, never from inside it.
      {"first name inside the last", "\r\n", dorinfo("\r\n", "AL", "WALKER"), "Al Walker", 2400, 45, false, {}},
      {"first name ends the last", "\r\n", dorinfo("\r\n", "DAN", "JORDAN"), "Dan Jordan", 2400, 45, false, {}},
      {"overlong names", "\r\n", dorinfo("\r\n", std::string(300, 'A'), std::string(300, 'b')),
       "Aaaaaaaaaaaaaaaaaaaa Bbbb", 2400, 45, false, {}},
      {"huge minutes", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "2400", "99999"), "John Smith", 2400, 32767, false, {}},
      {"negative minutes", "\r\n", dorinfo("\r\n", "JOHN", "SMITH", "2400", "-5"), "John Smith", 2400, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new environment for each row keeps the files of one row from being found by the next.
    testing::TestEnv t;
    // The configuration's line end is set apart from the drop file's, whose text was already built
    // with its own.
    t.writeFile("Vt4471.CFG", ConfigLines{}.text(c.configEol.c_str()));
    t.writeFile("DORINFO1.DEF", c.drop);
    DoorSetupResult r = prepareDoorSetup({});
    ASSERT_EQ(r.exitCode, -1);
    ASSERT_TRUE(r.stopError.ok());
    EXPECT_EQ(r.setup.config.userName, padded(c.name));
    // Leading blanks are skipped, so "  19200" gives 19200. "FAST" and 99999999999, which is too
    // large for a 32-bit int, both give 0 with a notice, and the run still goes on.
    EXPECT_EQ(r.setup.lineSpeed, c.speed);
    // The limit is held between 0 and 32767: 99999 minutes become 32767 and -5 become 0. A drop
    // file that ends before its time line gives 60.
    EXPECT_EQ(r.setup.config.timeLimit, c.timeLimit);
    EXPECT_EQ(r.setup.local, c.local);
    EXPECT_EQ(r.notices, c.notices);
  }
}

// Other drop-file kinds, through the configured line numbers.
TEST(DoorConfig, OtherDropFiles) {
  struct Case {
    const char* label;
    const char* fileName;
    std::string content;
    std::string l8, l9, l10, l11;
    std::string name;
    int speed;
    int timeLimit;
    bool local;
    // Read from the first two lines of DOOR32.SYS: "2" and "7" give telnet on handle 7. Words in
    // their place give the unknown type and -1, just as for the other kinds of drop file.
    int commType;
    int handle;
  } cases[] = {
      {"CHAIN.TXT seconds", "CHAIN.TXT",
       "7\nJS\nJohn Smith\n\n35\nM\n0\n12/16/26\n80\n25\n10\n0\n0\n1\n1\n900.00\nC:\\G\\\nC:\\D\\\nLOG\n14400\n1\nNightside\n",
       "3", "3", "20", "16 ", "John Smith", 14400, 15, false, kDoor32Unknown, -1},
      {"CHAIN.TXT whole seconds", "chain.txt", "1\nx\nmary jones\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n5430\n",
       "3", "3", "20", "16 ", "Mary Jones", 0, 91, false, kDoor32Unknown, -1},
      {"DOOR.SYS", "DOOR.SYS",
       "COM2:\r\n19200\r\n8\r\n1\r\n19200\r\nY\r\nN\r\nY\r\nY\r\nJOHN SMITH\r\nSPRINGFIELD\r\n555\r\n555\r\nPW\r\n"
       "100\r\n3\r\n12/16/26\r\n3600\r\n60\r\nGR\r\n",
       "10", "10", "2", "19 ", "John Smith", 19200, 60, false, kDoor32Unknown, -1},
      {"DOOR.SYS local", "DOOR.SYS", "COM0:\n0\n8\n1\n0\nY\nN\nY\nY\nsysop pat\n", "10", "10", "2", "1 ", "Sysop Pat", 0,
       60, true, kDoor32Unknown, -1},
      {"DOOR32.SYS telnet", "DOOR32.SYS", "2\n7\n38400\nSynchronet 3.19\n12\nJohn Smith\nJS\n50\n44\n1\n3\n", "6", "6", "3",
       "9 ", "John Smith", 38400, 44, false, kDoor32Telnet, 7},
      {"DOOR32.SYS local", "door32.sys", "0\n-1\n0\nMystic\n1\nPat Sysop\nPS\n255\n120\n1\n1\n", "6", "6", "3", "9 ",
       "Pat Sysop", 0, 120, true, kDoor32Local, -1},
      {"DOOR32.SYS garbage type", "DOOR32.SYS", "two\nseven\n38400\nx\n1\nJohn Smith\n", "6", "6", "3", "1 ",
       "John Smith", 38400, 60, false, kDoor32Unknown, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing::TestEnv t;
    ConfigLines cfg;
    cfg.lines[5] = "";
    cfg.lines[6] = c.fileName;
    cfg.lines[7] = c.l8;
    cfg.lines[8] = c.l9;
    cfg.lines[9] = c.l10;
    cfg.lines[10] = c.l11;
    cfg.lines[11] = "0 0";
    t.writeFile("Vt4471.CFG", cfg.text());
    // The same spelling goes into the configuration and onto the disk, so the lower-case rows
    // check that the kind of file is recognised in either case.
    t.writeFile(c.fileName, c.content);
    DoorSetupResult r = prepareDoorSetup({});
    ASSERT_EQ(r.exitCode, -1);
    ASSERT_TRUE(r.stopError.ok());
    EXPECT_EQ(r.setup.config.userName, padded(c.name));
    EXPECT_EQ(r.setup.lineSpeed, c.speed);
    EXPECT_EQ(r.setup.config.timeLimit, c.timeLimit);
    EXPECT_EQ(r.setup.local, c.local);
    EXPECT_EQ(r.setup.launch.commType, c.commType);
    EXPECT_EQ(r.setup.launch.socketHandle, c.handle);
  }
}

TEST(DoorConfig, StdioWinsOverTheDropFileLink) {
  testing::TestEnv t;
  ConfigLines cfg;
  cfg.lines[5] = "";
  cfg.lines[6] = "DOOR32.SYS";
  cfg.lines[7] = cfg.lines[8] = "6";
  cfg.lines[9] = "3";
  cfg.lines[10] = "9 ";
  t.writeFile("Vt4471.CFG", cfg.text());
  t.writeFile("DOOR32.SYS", "0\n-1\n38400\nSynchronet\n1\nJohn Smith\nJS\n10\n30\n1\n1\n");
  DoorSetupResult r = prepareDoorSetup({"/STDIO"});
  EXPECT_FALSE(r.setup.local);
  EXPECT_TRUE(r.setup.launch.stdioLink);
  EXPECT_EQ(r.setup.launch.commType, kDoor32Local);
  EXPECT_EQ(r.setup.config.timeLimit, 30);
}

TEST(DoorConfig, TimeFromTheConfiguration) {
  testing::TestEnv t;
  ConfigLines cfg;
  // The 0 names no drop-file line, so the 30 after the blank is the limit in minutes.
  cfg.lines[10] = "0 30";
  t.writeFile("Vt4471.CFG", cfg.text());
  // The drop file's time line holds text: it is not looked at.
  t.writeFile("DORINFO1.DEF", dorinfo("\r\n", "JOHN", "SMITH", "2400", "lots"));
  DoorSetupResult r = prepareDoorSetup({});
  EXPECT_TRUE(r.stopError.ok());
  EXPECT_EQ(r.setup.config.timeLimit, 30);
}

TEST(DoorConfig, DropFileTimeHoldingTextStopsTheProgram) {
  testing::TestEnv t;
  t.writeFile("Vt4471.CFG", ConfigLines{}.text());
  t.writeFile("DORINFO1.DEF", dorinfo("\r\n", "JOHN", "SMITH", "2400", "lots"));
  DoorSetupResult r = prepareDoorSetup({});
  // Unlike an unreadable speed, which costs only a notice, text on the time line is an error that
  // comes back in stopError.
  EXPECT_EQ(r.stopError.code, kInvalidNumericFormat);
}

TEST(DoorConfig, NamedRun) {
  testing::TestEnv t;
  ConfigLines cfg;
  cfg.lines[2] = "not a speed";  // not read in a local run
  t.writeFile("Vt4471.CFG", cfg.text());
  t.writeFile("DORINFO1.DEF", "garbage");
  // The words of the command line are joined into one name and put in the usual capitals.
  DoorSetupResult r = prepareDoorSetup({"john", "SMITH"});
  ASSERT_EQ(r.exitCode, -1);
  EXPECT_TRUE(r.notices.empty());
  EXPECT_EQ(r.setup.config.userName, padded("John Smith"));
  EXPECT_TRUE(r.setup.local);
  EXPECT_EQ(r.setup.lineSpeed, 0);
  EXPECT_EQ(r.setup.config.timeLimit, 60);
  EXPECT_EQ(r.setup.config.minutesUsed, 3);  // configuration line 12 "0 3"
  EXPECT_EQ(r.setup.config.bbsName, "Nightside BBS");
  EXPECT_EQ(r.setup.config.sysopName, "Pat Sysop");
  EXPECT_TRUE(r.setup.dropFilePath.empty());

  cfg.lines[10] = "0 25";
  t.writeFile("Vt4471.CFG", cfg.text());
  EXPECT_EQ(prepareDoorSetup({"mary"}).setup.config.timeLimit, 25);
}

TEST(DoorConfig, NodeConfiguration) {
  testing::TestEnv t;
  ConfigLines cfg;
  cfg.lines[4] = "Node Three BBS";
  // The node number goes between the base name and the extension, so node 3 reads Vt44713.cfg. No
  // plain Vt4471.CFG exists here, so the BBS name can only have come from the node's file.
  t.writeFile("Vt44713.cfg", cfg.text());
  t.writeFile("DORINFO1.DEF", dorinfo());
  DoorSetupResult r = prepareDoorSetup({"/node", "3"});
  ASSERT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.setup.config.bbsName, "Node Three BBS");
  EXPECT_EQ(r.setup.nodeNumber, 3);
  // Node 9 has no file of its own.
  r = prepareDoorSetup({"/NODE", "9"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.notices[1], "Vt4471.CFG File Not Found ... Execution Halted.");
}

TEST(DoorConfig, MissingFiles) {
  testing::TestEnv t;
  DoorSetupResult r = prepareDoorSetup({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.notices, (std::vector<std::string>{"", "Vt4471.CFG File Not Found ... Execution Halted.",
                                                  "To Run Local type \"VT4471 Your Name\""}));
  r = prepareDoorSetup({"/NODE", "2"});
  EXPECT_EQ(r.notices[1], "Vt44712.cfg File Not Found ... Execution Halted.");
  r = prepareDoorSetup({"john"});
  EXPECT_EQ(r.exitCode, 1);
  // A local run needs the configuration too, but gets no hint about how to start one.
  EXPECT_EQ(r.notices, (std::vector<std::string>{"", "Vt4471.CFG File Not Found ... Execution Halted."}));

  // Drop file missing in a directory that holds other files.
  ConfigLines cfg;
  cfg.lines[5] = "";
  t.writeFile("Vt4471.CFG", cfg.text());
  r = prepareDoorSetup({});
  EXPECT_EQ(r.exitCode, 1);
  // The comparison is exact, including the blank at the end of both texts. The file name is shown
  // as the configuration spells it.
  EXPECT_EQ(r.notices, (std::vector<std::string>{"", "No USER file " + t.dir() + "/Dorinfo1.DEF ... Execution Halted ",
                                                  "To Run Local type \"VT4471 Your Name\" "}));

  // A Linux directory that does not exist, or is empty: no drop file is read and no name is known.
  std::filesystem::create_directory(t.path("empty"));
  for (std::string dir : {t.path("nowhere"), t.path("empty"), std::string("empty")}) {
    SCOPED_TRACE(dir);
    cfg.lines[5] = dir;
    t.writeFile("Vt4471.CFG", cfg.text());
    r = prepareDoorSetup({});
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_TRUE(r.notices.empty());
    // The name is really empty here, not 25 blanks as it would be after parsing a drop file.
    EXPECT_TRUE(r.setup.config.userName.empty());
  }
}

TEST(DoorConfig, DropFileDirectories) {
  testing::TestEnv t;
  std::filesystem::create_directories(t.path("bbs/Node1"));
  t.writeFile("bbs/Node1/dorinfo1.def", dorinfo("\n", "ann", "lee"));
  // Each spelling must lead to the same directory: with blanks or a slash at the end, with
  // backslashes, in another case, or with a drive letter in front of a Linux path.
  struct Case {
    std::string line6;
    bool fellBack;
  } cases[] = {
      {t.path("bbs/Node1"), false},        {t.path("bbs/Node1/") + "  ", false},
      {"bbs\\Node1\\", false},             {"BBS\\NODE1", false},
      {"D:" + t.path("bbs/Node1"), false}, {"c:" + t.path("bbs/node1"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line6);
    ConfigLines cfg;
    cfg.lines[5] = c.line6;
    t.writeFile("Vt4471.CFG", cfg.text());
    DoorSetupResult r = prepareDoorSetup({});
    ASSERT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.dropDirFellBack, c.fellBack);
    EXPECT_EQ(r.setup.config.userName, padded("Ann Lee"));
    EXPECT_EQ(r.setup.dropFilePath, t.path("bbs/Node1/dorinfo1.def"));
  }
  bool fellBack = false;
  EXPECT_EQ(dropFileDirectory("C:\\BBS\\Vt4471", &fellBack), t.dir());
  EXPECT_TRUE(fellBack);
  EXPECT_EQ(dropFileDirectory("C:", &fellBack), t.dir());
  EXPECT_EQ(dropFileDirectory("", &fellBack), t.dir());
  // A missing Linux path is handed back unchanged, while a missing DOS path is replaced by the
  // game directory. The flag was true after the first call, so finding it false below shows that
  // it is also cleared, not just set.
  EXPECT_EQ(dropFileDirectory("/no/such/dir", &fellBack), "/no/such/dir");
  EXPECT_FALSE(fellBack);
}

// A configuration line that should hold a number and holds text.
TEST(DoorConfig, ConfigurationNumberErrors) {
  struct Case {
    // Counted from 1, as in the notice, hence the - 1 when the text is stored.
    int line;
    std::string text;
    bool named;
  } cases[] = {
      {2, "COM1", true}, {2, "", true}, {8, "seven", true}, {11, "twelve", true}, {11, "0 ", true}, {13, "yes", true},
      {3, "fast", false}, {9, "8x", false}, {14, "\x01\x02\xff", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    testing::TestEnv t;
    ConfigLines cfg;
    cfg.lines[c.line - 1] = c.text;
    cfg.lines[5] = "";
    t.writeFile("Vt4471.CFG", cfg.text());
    t.writeFile("DORINFO1.DEF", dorinfo());
    DoorSetupResult r = prepareDoorSetup(c.named ? std::vector<std::string>{"john"} : std::vector<std::string>{});
    if (c.named) {
      // The run goes on with the fields after the bad line at their start values.
      EXPECT_EQ(r.exitCode, -1);
      EXPECT_EQ(r.notices, (std::vector<std::string>{"I/O Error....106",
                                                     "Vt4471.CFG line " + std::to_string(c.line) + " must hold a number"}));
      if (c.line <= 5) EXPECT_EQ(r.setup.config.bbsName, "DOS");
      if (c.line < 13) EXPECT_TRUE(r.setup.config.rtsHandshake);
    } else {
      // DORINFO1.DEF is present, yet the run halts as if it were missing: a bad number in the
      // configuration keeps the drop file from being used. The five notices are the two about the
      // number and the three that MissingFiles expects for a missing drop file.
      EXPECT_EQ(r.exitCode, 1);
      ASSERT_EQ(r.notices.size(), 5u);
      EXPECT_EQ(r.notices[0], "I/O Error....106");
      EXPECT_EQ(r.notices[1], "Vt4471.CFG line " + std::to_string(c.line) + " must hold a number");
      EXPECT_EQ(r.notices[3].substr(0, 13), "No USER file ");
    }
  }
}

TEST(DoorConfig, ShortOverlongAndGarbageConfigurations) {
  testing::TestEnv t;
  // Seven lines only: the layout keeps the DORINFO1.DEF line numbers.
  ConfigLines cfg;
  cfg.lines[5] = "";
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += cfg.lines[i] + "\n";
  t.writeFile("Vt4471.CFG", seven);
  t.writeFile("DORINFO1.DEF", dorinfo());
  DoorSetupResult r = prepareDoorSetup({});
  ASSERT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.setup.config.userName, padded("John Smith"));
  EXPECT_EQ(r.setup.config.timeLimit, 45);
  EXPECT_TRUE(r.setup.config.ctsHandshake);

  cfg.lines[3] = std::string(400, 'S');
  cfg.lines[4] = std::string(400, 'B');
  t.writeFile("Vt4471.CFG", cfg.text());
  r = prepareDoorSetup({});
  // Both names are cut to 25 characters.
  EXPECT_EQ(r.setup.config.sysopName, std::string(25, 'S'));
  EXPECT_EQ(r.setup.config.bbsName, std::string(25, 'B'));
  // The BBS name reaches the caller: no escape sequence or bell of the file gets through.
  cfg.lines[4] = "\x1b[2JNight\aside\x1b[5m BBS\x7f";
  t.writeFile("Vt4471.CFG", cfg.text());
  r = prepareDoorSetup({});
  // Only the control characters go: ESC, the bell and DEL. The printable rest of each sequence,
  // such as "[2J", stays as harmless text.
  EXPECT_EQ(r.setup.config.bbsName, "[2JNightside[5m BBS");

  std::string garbage;
  // 7919 is odd, so each run of 256 steps yields every byte value once, and the text is the same
  // on each run of the test.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xff);
  t.writeFile("Vt4471.CFG", garbage);
  t.writeFile("DORINFO1.DEF", garbage);
  r = prepareDoorSetup({});
  EXPECT_EQ(r.exitCode, 1);
  r = prepareDoorSetup({"pat"});
  // The same files halt a run that needs the drop file, but a run with a name gets by without
  // them.
  EXPECT_EQ(r.exitCode, -1);

  // A garbage drop file behind a sound configuration.
  t.writeFile("Vt4471.CFG", ConfigLines{}.text());
  r = prepareDoorSetup({});
  EXPECT_EQ(r.exitCode, -1);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A blank RTS or CTS line (hand-written files) keeps handshaking on; the caller is still read.
TEST(DoorConfig, BlankHandshakeLinesReadAsTheDefault) {
  for (int line : {13, 14}) {
    SCOPED_TRACE(line);
    testing::TestEnv t;
    ConfigLines cfg;
    cfg.lines[line - 1] = " ";
    cfg.lines[5] = "";
    t.writeFile("Vt4471.CFG", cfg.text());
    t.writeFile("DORINFO1.DEF", dorinfo());
    DoorSetupResult r = prepareDoorSetup({});
    ASSERT_EQ(r.exitCode, -1);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(r.setup.config.userName, padded("John Smith"));
    EXPECT_TRUE(r.setup.config.rtsHandshake);
    EXPECT_TRUE(r.setup.config.ctsHandshake);
  }
}

// Line 16 chooses the caller's character set; files without it (all of SETUP's) find out at login, and
// the command line wins over the file.
TEST(DoorConfig, CharacterSetLine) {
  struct Case {
    std::string line16;  // "-": the file has fifteen lines
    std::vector<std::string> args;
    CharsetChoice expected;
  } cases[] = {
      {"-", {}, CharsetChoice::Detect},        {"", {}, CharsetChoice::Detect},
      {"UTF8", {}, CharsetChoice::Utf8},       {" utf-8\t", {}, CharsetChoice::Utf8},
      {"CP437", {}, CharsetChoice::Cp437},     {"KOI8", {}, CharsetChoice::Detect},
      {"UTF8", {"/CP437"}, CharsetChoice::Cp437}, {"-", {"/utf8"}, CharsetChoice::Utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line16);
    testing::TestEnv t;
    ConfigLines cfg;
    cfg.lines[5] = "";
    std::string text = cfg.text();
    if (c.line16 != "-") text += c.line16 + "\r\n";
    t.writeFile("Vt4471.CFG", text);
    t.writeFile("DORINFO1.DEF", dorinfo());
    DoorSetupResult r = prepareDoorSetup(c.args);
    ASSERT_EQ(r.exitCode, -1);
    EXPECT_TRUE(r.notices.empty());
    // A switch such as /CP437 is not taken for a caller's name, so the drop file is still read.
    EXPECT_EQ(r.setup.config.userName, padded("John Smith"));
    // An unknown name such as "KOI8" counts as no choice and adds no notice.
    EXPECT_EQ(r.setup.charset, c.expected);
  }
}

// Random bytes, short and long lines, digits and blanks: the parsers never fail to return.
TEST(DoorConfig, ParsersSurviveRandomText) {
  // The fixed seed gives the same texts each time, so a failing round can be repeated.
  Random random(4471);
  // The zero byte written at the end is part of the alphabet. The "sizeof - 1" below leaves out
  // only the terminator that the compiler adds after it.
  const char alphabet[] = "0123456789 \t\r\n\x1a.-+KBCOM0abcXYZ\xff\x00";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    int length = static_cast<int>(random.below(400));
    for (int i = 0; i < length; ++i)
      text += round % 2 ? static_cast<char>(random.below(256)) : alphabet[random.below(sizeof alphabet - 1)];
    DoorSetup setup;
    DropFileLayout layout;
    parseNodeConfig(text, round % 3 == 0, setup, layout);
    // The line numbers are drawn separately from the parsed configuration, so they can be 0 or lie
    // past the end of the text.
    DropFileLayout dropLayout;
    dropLayout.firstNameLine = static_cast<int>(random.below(20));
    dropLayout.lastNameLine = static_cast<int>(random.below(20));
    dropLayout.speedLine = static_cast<int>(random.below(20));
    dropLayout.timeLimitLine = static_cast<int>(random.below(20));
    dropLayout.minutesUsedLine = static_cast<int>(random.below(20));
    DropFileValues v = parseDropFile(text, dropLayout, round % 4 ? "CHAIN.TXT" : "DOOR32.SYS", "x");
    // Whatever the text holds, the name comes back filled to exactly 25 characters and the speed
    // is never negative.
    EXPECT_EQ(v.userName.size(), 25u);
    EXPECT_GE(v.lineSpeed, 0);
  }
}

}  // namespace
}  // namespace vt
