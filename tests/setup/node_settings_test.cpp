// Node configuration files as SETUP reads and writes them, checked against the door's own reader, and
// the value editors' steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "door/door_config.h"
#include "door/node_config.h"
#include "setup/config_editor.h"
#include "setup/node_settings.h"
#include "setup/value_editors.h"
#include "support/test_env.h"

namespace vt::setup {
namespace {

using vt::testing::TestEnv;

TEST(NodeSettings, DefaultsWriteTheKnownFileAndTheDoorReadsIt) {
  std::string text = formatNodeSettings(NodeSettings{});
  EXPECT_EQ(text,
            "\r\n1\r\n2400\r\nPat Sysop\r\nNightside BBS\r\nC:\\BBS\\Vt4471\r\nDorinfo1.DEF\r\n7\r\n8\r\n5\r\n12 \r\n"
            "0 3\r\n1\r\n1\r\n\r\n");
  DoorSetup setup;
  DropFileLayout layout;
  // A result of 0 means that no line was rejected. The writer and the door's reader are separate
  // functions, so a change to the file's layout has to be made in both.
  ASSERT_EQ(parseNodeConfig(text, false, setup, layout), 0);
  EXPECT_EQ(setup.comPort, 1);
  EXPECT_EQ(setup.lineSpeed, 2400);
  EXPECT_EQ(setup.config.sysopName.str(), "Pat Sysop");
  EXPECT_EQ(layout.fileName, "Dorinfo1.DEF");
  EXPECT_EQ(layout.timeLimitLine, 12);
  EXPECT_EQ(layout.minutesUsedLine, 0);
  EXPECT_EQ(setup.config.minutesUsed, 3);
  EXPECT_TRUE(setup.config.rtsHandshake);
}

TEST(NodeSettings, FileNamesOfTheNodes) {
  // Node 0 gets no digit and an upper-case extension; the numbered nodes put their digit before a
  // lower-case one.
  EXPECT_EQ(nodeFileName(0), "Vt4471.CFG");
  EXPECT_EQ(nodeFileName(3), "Vt44713.cfg");
  EXPECT_EQ(nodeFileName(8), "Vt44718.cfg");
}

TEST(NodeSettings, DefaultedMinutesAndOtherValuesSurviveARoundTrip) {
  NodeSettings s;
  std::string in = "keep me\r\n4\r\n300\r\nA Very Long Sysop Name Indeed Over 25\r\nBBS\r\n/sbbs/node1\r\nDOOR32.SYS\r\n"
                   "6\r\n6\r\n3\r\n0 30\r\n9\r\n0\r\n1\r\n\r\n";
  // The null third argument shows that a caller may leave out the bad-line result.
  ASSERT_TRUE(parseNodeSettings(in, &s, nullptr));
  EXPECT_EQ(s.reservedLine, "keep me");
  EXPECT_EQ(s.sysopName, "A Very Long Sysop Name In");  // 25 characters
  EXPECT_EQ(s.timeLimitLine, 0);
  EXPECT_EQ(s.defaultTimeLimit, 30);
  // The text is filled up to 21 characters, so a shorter number overwrites what a longer one left
  // on the screen.
  EXPECT_EQ(timeRowText(s.timeLimitLine, s.defaultTimeLimit), "Defaulted 30 Minutes ");
  EXPECT_FALSE(s.rtsHandshake);
  std::string out = formatNodeSettings(s);
  // The "9" read without a trailing blank is written back as "9 ", so a round trip keeps the
  // values but not the exact bytes.
  EXPECT_NE(out.find("\r\n0 30\r\n9 \r\n0\r\n1\r\n"), std::string::npos) << out;
}

TEST(NodeSettings, TextWhereANumberBelongsNamesTheLine) {
  for (auto [text, line] : {std::pair{"\r\nCOM1\r\n", 2}, {"\r\n1\r\n2400\r\na\r\nb\r\nc\r\nd\r\n7\r\nx\r\n", 9},
                            {"\r\n1\r\n2400\r\na\r\nb\r\nc\r\nd\r\n7\r\n8\r\n5\r\n0 \r\n", 11}}) {
    NodeSettings s;
    int bad = 0;
    Status st = parseNodeSettings(text, &s, &bad);
    EXPECT_EQ(st.code, kInvalidNumericFormat);
    EXPECT_EQ(bad, line);
  }
}

TEST(NodeSettings, LoadAndSaveThroughTheGameDirectory) {
  TestEnv env;
  resetNodeEditing();
  // The node number has to be set before loading or saving, because both derive the file name from
  // it.
  nodeEditing().nodeNumber = 3;
  ASSERT_TRUE(loadNodeSettings());  // no file: defaults
  EXPECT_EQ(nodeEditing().settings.sysopName, "Pat Sysop");
  EXPECT_EQ(currentSysopName(), "Pat Sysop");
  nodeEditing().settings.bbsName = "Changed";
  ASSERT_TRUE(saveNodeSettings());
  EXPECT_EQ(env.readFile("Vt44713.cfg"), formatNodeSettings(nodeEditing().settings));
  // A broken file: the error names it, what came before the bad line is kept.
  env.writeFile("Vt4471.CFG", "\r\n2\r\nfast\r\n");
  nodeEditing().nodeNumber = 0;
  int bad = 0;
  Status s = loadNodeSettings(&bad);
  EXPECT_EQ(s.code, kInvalidNumericFormat);
  EXPECT_EQ(s.file, "Vt4471.CFG");
  EXPECT_EQ(bad, 3);
  EXPECT_EQ(nodeEditing().settings.comPort, 2);
  EXPECT_EQ(nodeEditing().settings.lineSpeed, 2400);
}

TEST(NodeSettings, AFileThatCannotBeReplacedIsReportedAndNothingIsLeftBehind) {
  TestEnv env;
  resetNodeEditing();
  nodeEditing().nodeNumber = 2;
  // A directory under the target's name cannot be replaced by a file, so the save fails at its
  // last step whatever rights the test runs with.
  std::filesystem::create_directory(env.path("Vt44712.cfg"));  // in the way of the new file
  Status s = saveNodeSettings();
  EXPECT_FALSE(s);
  EXPECT_TRUE(std::filesystem::is_directory(env.path("Vt44712.cfg")));
  // The game directory's lock file (VtStore.Lck) is no leftover: it stays for every later lock.
  for (const auto& e : std::filesystem::directory_iterator(env.dir()))
    if (e.path().filename() != "VtStore.Lck") EXPECT_EQ(e.path().filename(), "Vt44712.cfg") << "left behind";
}

TEST(NodeSettings, SysopNameIsEmptyUntilSettingsAreLoaded) {
  resetNodeEditing();
  EXPECT_EQ(currentSysopName(), "");
}

TEST(ValueEditors, StepsOfEachKind) {
  // Ports wrap at both ends of 1 to 8.
  EXPECT_EQ(stepComPort(8, true), 1);
  EXPECT_EQ(stepComPort(1, false), 8);
  EXPECT_EQ(speedPosition(300), 9);  // not in the table: Enter at once stores 115200
  // Positions count from 1, so 1 is subtracted to index the table. An unknown speed maps to
  // position 9, the last one.
  EXPECT_EQ(kSpeedTable[speedPosition(300) - 1], 115200);
  EXPECT_EQ(stepSpeedPosition(9, true), 1);
  EXPECT_EQ(stepSpeedPosition(1, false), 9);
  EXPECT_EQ(stepLineNumber(99, true), 1);
  // Line numbers wrap upwards from 99 to 1 but stop at 1 on the way down.
  EXPECT_EQ(stepLineNumber(1, false), 1);
  // The second argument tells whether the key is an extended one. Code 8 is Backspace, which steps
  // down as a plain key.
  EXPECT_EQ(stepOf(' ', false), Step::Up);
  EXPECT_EQ(stepOf(8, false), Step::Down);
  EXPECT_EQ(stepOf('G', true), Step::Down);  // any other extended key
  EXPECT_EQ(stepOf('a', false), Step::None);
}

TEST(ValueEditors, TimeRowGoesDownIntoDefaultedMinutesAndBack) {
  int16_t line = 1, minutes = 0;
  std::vector<std::string> shown;
  bool blanked = false;
  for (int i = 0; i < 5; ++i) {
    // The result of the last pass is what remains after the loop. It is true for the step from
    // minutes back to a line number, where the text shrinks from 21 characters to 2.
    blanked = stepTimeRow(line, minutes, false);
    shown.push_back(timeEditText(line, minutes));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Defaulted 3 Minutes  ", "Defaulted 2 Minutes  ", "Defaulted 1 Minutes  ",
                                             "Defaulted 0 Minutes  ", "1 "}));
  EXPECT_TRUE(blanked);
  // Up: 99 wraps into defaulted minutes; past 90 minutes back to line 1.
  line = 99, minutes = 0;
  EXPECT_FALSE(stepTimeRow(line, minutes, true));
  EXPECT_EQ(line, 0);
  EXPECT_EQ(minutes, 1);
  line = 0, minutes = 90;
  EXPECT_TRUE(stepTimeRow(line, minutes, true));
  EXPECT_EQ(line, 1);
  EXPECT_EQ(minutes, 0);
}

TEST(ValueEditors, DropFilePresets) {
  struct Case {
    const char* name;
    // Expected values after the preset, in the order first name, last name, speed, time limit,
    // time used, minutes used.
    int16_t first, last, speed, limit, used, usedMinutes;
  } cases[] = {
      {"dorinfo2.def", 7, 8, 5, 12, 0, 3},
      {"chain.txt", 2, 2, 20, 16, 0, 3},
      {"door.sys", 1, 2, 3, 4, 5, 6},  // neither: nothing changes
  };
  for (const Case& c : cases) {
    NodeSettings s;
    // The starting values 1 to 6 are those of the "door.sys" row, so any field touched for an
    // unknown drop file shows up as a difference.
    s.firstNameLine = 1, s.lastNameLine = 2, s.speedLine = 3, s.timeLimitLine = 4, s.timeUsedLine = 5;
    s.defaultTimeUsed = 6, s.defaultTimeLimit = 44;
    s.userFileName = c.name;
    applyDropFilePreset(s);
    EXPECT_EQ(s.firstNameLine, c.first) << c.name;
    EXPECT_EQ(s.lastNameLine, c.last) << c.name;
    EXPECT_EQ(s.speedLine, c.speed) << c.name;
    EXPECT_EQ(s.timeLimitLine, c.limit) << c.name;
    EXPECT_EQ(s.timeUsedLine, c.used) << c.name;
    EXPECT_EQ(s.defaultTimeUsed, c.usedMinutes) << c.name;
    // None of the presets may touch the default time limit; 44 is a value that neither of them
    // would set.
    EXPECT_EQ(s.defaultTimeLimit, 44) << c.name;
  }
}

}  // namespace
}  // namespace vt::setup
