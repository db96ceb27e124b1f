// Real runs over real lines, seen through the caller's terminal: the door (Vt4471, or the prompt driver
// for the key waits in the middle of a visit) on a serial pseudo-terminal, on standard I/O and on an
// inherited telnet socket.
#include <signal.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;
using Line = ScriptedCaller::Line;

// PC colour numbers with 8 for intensity: grey 7, red 4 and brown 6.
constexpr int kBrightWhite = 15, kBrightRed = 12, kYellow = 14;

// A temporary game directory, removed with the object. Tests create it before the caller, so it is
// destroyed after the caller and outlasts the running program.
struct GameDir {
  std::string dir = testing::makeTempDir("vt-remote");
  ~GameDir() { testing::removeTree(dir); }
  void write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so a search for expected text then simply fails.
  std::string read(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A node configured for a caller on COMn, with a DORINFO1.DEF and the shipped terminal description.
  void installNode(int port, const std::string& minutes) const {
    std::ifstream emu(VT_SOURCE_DIR "/assets/vt4471.EMU", std::ios::binary);
    std::stringstream ss;
    ss << emu.rdbuf();
    write("vt4471.EMU", ss.str());
    // An empty universe the new player's ship is placed in.
    write("Galaxy.dta", std::string(100 * 2400 * 5, '\0'));
    for (const char* kind : {"Ship", "Port", "Starbase", "Planet"}) {
      write(std::string(kind) + ".dta", "");
      write(std::string(kind) + ".ndx", "0\r\n");
    }
    std::string cfg;
    // After the drop file's name come the numbers of its lines to read: 7 and 8 for the first and
    // last name, 5 for the speed. In "0 60" no line is named and the minutes stand here directly,
    // so the drop file's own figures do not decide the visit's length.
    for (std::string line : {std::string(), std::to_string(port), std::string("38400"), std::string("Pat Sysop"),
                             std::string("Nightside BBS"), dir, std::string("DORINFO1.DEF"), std::string("7"),
                             std::string("8"), std::string("5"), "0 " + minutes, std::string("0 0"),
                             std::string("1"), std::string("1"), std::string()})
      cfg += line + "\r\n";
    write("Vt4471.CFG", cfg);
    write("DORINFO1.DEF", "Nightside BBS\r\nPAT\r\nSYSOP\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\n"
                          "Springfield\r\n1\r\n30\r\n45\r\n");
  }
};


TEST(RemoteVisit, SerialCallerReachesTheEndOfTheVisit) {
  GameDir game;
  ScriptedCaller caller(Line::SerialPty);
  game.installNode(5, "60");
  // Ties COM5, the port named in the configuration, to the pseudo-terminal that the scripted
  // caller holds.
  game.write("Comport.dta", "COM5 BASE=3E8 IRQ5 DEV=" + caller.devicePath() + "\r\n");
  caller.start(game.dir, {});
  ASSERT_TRUE(testing::newPlayerQuits(caller));
  ASSERT_TRUE(caller.waitForText("Returning to Nightside BBS")) << caller.screenText();
  EXPECT_EQ(caller.colourOf("Returning to"), kBrightWhite);
  EXPECT_FALSE(caller.sees("Time Limit Exceeded"));
  EXPECT_EQ(caller.waitForExit(), 0);
  EXPECT_TRUE(caller.localScreenShows("Returning to Nightside BBS"));
}

TEST(RemoteVisit, CallerWithoutTimeIsToldSo) {
  GameDir game;
  ScriptedCaller caller(Line::SerialPty);
  // Zero minutes: the visit ends with the message, and still with exit code 0.
  game.installNode(5, "0");
  game.write("Comport.dta", "COM5 BASE=3E8 IRQ5 DEV=" + caller.devicePath() + "\r\n");
  caller.start(game.dir, {});
  ASSERT_TRUE(caller.waitForText("Time Limit Exceeded....")) << caller.screenText();
  EXPECT_EQ(caller.colourOf("Time Limit Exceeded...."), kBrightRed);
  EXPECT_EQ(caller.waitForExit(), 0);
}

TEST(RemoteVisit, StdioAndSocketCallersReachTheEndOfTheVisit) {
  for (Line line : {Line::StdioPty, Line::StdioPipes, Line::Socket}) {
    GameDir game;
    ScriptedCaller caller(line);
    game.installNode(5, "60");
    std::vector<std::string> args;
    if (line == Line::Socket) {
      // The node names DOOR32.SYS: the caller's name on line 6, the speed on line 3, minutes left on 9.
      std::string cfg;
      for (std::string l : {std::string(), std::string("5"), std::string("38400"), std::string("Pat Sysop"),
                            std::string("Nightside BBS"), game.dir, std::string("DOOR32.SYS"), std::string("6"),
                            std::string("6"), std::string("3"), std::string("9 "), std::string("0 0"),
                            std::string("1"), std::string("1"), std::string()})
        cfg += l + "\r\n";
      game.write("Vt4471.CFG", cfg);
      game.write("DOOR32.SYS", "2\r\n7\r\n38400\r\nSynchronet\r\n1\r\nJohn Smith\r\nJohn\r\n100\r\n45\r\n1\r\n1\r\n");
    } else {
      args = {"/STDIO"};
    }
    caller.start(game.dir, args);
    // These checks do not abort, so a failure on one kind of line still lets the remaining kinds
    // run.
    EXPECT_TRUE(testing::newPlayerQuits(caller));
    EXPECT_TRUE(caller.waitForText("Returning to Nightside BBS")) << caller.screenText();
    EXPECT_EQ(caller.waitForExit(), 0);
  }
}

// The key waits in a real process: the prompt driver asks a menu, a yes/no question, a name and an
// amount, then says goodbye.
class PromptRun : public ::testing::TestWithParam<Line> {
 protected:
  // Points the caller at the prompt driver and puts the option for the tested line in front of any
  // other arguments. The serial case also needs a Comport.dta that leads COM5 to the
  // pseudo-terminal.
  void start(ScriptedCaller& caller, std::vector<std::string> args = {}) {
    caller.useProgram(VT_BUILD_DIR "/drivers/prompt_driver");
    std::ifstream emu(VT_SOURCE_DIR "/assets/vt4471.EMU", std::ios::binary);
    std::stringstream ss;
    ss << emu.rdbuf();
    game.write("vt4471.EMU", ss.str());
    if (GetParam() == Line::Socket) {
      args.insert(args.begin(), {"--door32", std::to_string(ScriptedCaller::kDoorSocketFd)});
    } else if (GetParam() == Line::SerialPty) {
      game.write("Comport.dta", "COM5 BASE=3E8 IRQ5 DEV=" + caller.devicePath() + "\r\n");
      args.insert(args.begin(), {"--com", "5"});
    } else {
      args.insert(args.begin(), "--stdio");
    }
    caller.start(game.dir, args);
  }
  GameDir game;
};

TEST_P(PromptRun, CallerAnswersEveryPrompt) {
  ScriptedCaller caller(GetParam());
  start(caller);
  ASSERT_TRUE(caller.waitForText("Command [N,S,Q]:")) << caller.screenText();
  EXPECT_EQ(caller.colourOf("Command"), kYellow);
  caller.send("\x1b[A");  // a cursor key is no command
  // The x is not on the menu and is passed over; the s is the choice.
  caller.type("xs");
  ASSERT_TRUE(caller.waitForText("menu S")) << caller.screenText();
  ASSERT_TRUE(caller.waitForText("Play again [Y,n]")) << caller.screenText();
  EXPECT_EQ(caller.colourOf("Y,n"), kBrightRed);
  caller.type("\r");
  ASSERT_TRUE(caller.waitForText("Play again [Y,n] Yes")) << caller.screenText();
  ASSERT_TRUE(caller.waitForText("Name:"));
  // Leaves "Joey": the 0xFF and the brace are not accepted, and the backspace removes the x. The
  // literal is split after \xff because the following e would otherwise be read as another hex
  // digit.
  caller.type(std::string("Jo\xff" "e{x\x08") + "y\r");
  ASSERT_TRUE(caller.waitForText("Amount:"));
  // 511 is above the maximum, so the amount becomes 500.
  caller.type("511\r", 80);
  ASSERT_TRUE(caller.waitForText("yes=1 name=Joey amount=500")) << caller.screenText();
  ASSERT_TRUE(caller.waitForText("Press [ENTER]"));
  EXPECT_EQ(caller.colourOf("Press [ENTER]"), kBrightWhite);
  EXPECT_TRUE(caller.localScreenShows("yes=1 name=Joey amount=500"));
  caller.type("\r");
  ASSERT_TRUE(caller.waitForText("Returning to Driver BBS"));
  EXPECT_EQ(caller.waitForExit(), 0);
  // The driver's "saved" file tells how the visit ended; here the caller was still connected and
  // no hang-up was noted.
  EXPECT_NE(game.read("saved").find("carrier hangUp=0"), std::string::npos) << game.read("saved");
}

TEST_P(PromptRun, CallerWhoHangsUpInTheMiddleOfAKeySequence) {
  ScriptedCaller caller(GetParam());
  start(caller);
  ASSERT_TRUE(caller.waitForText("Command [N,S,Q]:"));
  // The start of a cursor key without its final byte, so the line drops while the rest of the key
  // is still awaited.
  caller.send("\x1b[");
  caller.hangUp();
  EXPECT_EQ(caller.waitForExit(), 0);
  EXPECT_NE(game.read("saved").find("no carrier"), std::string::npos) << game.read("saved");
}

TEST_P(PromptRun, LineNoiseThenSighupAndSigtermEndTheVisitCleanly) {
  ScriptedCaller caller(GetParam());
  start(caller);
  ASSERT_TRUE(caller.waitForText("Command [N,S,Q]:"));
  // Answers the menu with S and the yes/no question with Enter, which brings the visit to the name
  // prompt.
  caller.type("s\r", 60);
  ASSERT_TRUE(caller.waitForText("Name:"));
  std::string noise;
  // No line ends: typed-ahead keys now reach the next prompts, and the noise must not finish the
  // visit's prompts before the signals arrive.
  for (int i = 0; i < 3000; ++i) {
    // The multiplier is odd, so each run of 256 steps yields each byte value once; the noise is
    // the same on each run.
    const char c = static_cast<char>((i * 7919 + 13) & 0xFF);
    if (c != '\r' && c != '\n') noise.push_back(c);
  }
  caller.send(noise);
  caller.signal(SIGHUP);
  caller.signal(SIGTERM);
  // Exit code 0 means the program ran to its own end after both signals instead of being killed by
  // one.
  EXPECT_EQ(caller.waitForExit(), 0);
  EXPECT_NE(game.read("saved").find("no carrier"), std::string::npos) << game.read("saved");
}

// Runs each PromptRun test on all four kinds of line. The returned names become part of the test
// names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, PromptRun, ::testing::Values(Line::SerialPty, Line::StdioPty, Line::StdioPipes, Line::Socket),
                         [](const auto& info) {
                           switch (info.param) {
                             case Line::SerialPty: return "SerialPty";
                             case Line::StdioPty: return "StdioPty";
                             case Line::StdioPipes: return "StdioPipes";
                             default: return "Socket";
                           }
                         });

}  // namespace
}  // namespace vt
