/*
 * Runs a table of argument lists through parseCommandLine and compares the parsed fields, then
 * passes the parsed node number to nodeConfigName to check the two together.
 */
#include <gtest/gtest.h>

#include "door/command_line.h"

namespace vt {
namespace {

TEST(CommandLine, Table) {
  struct Case {
    std::vector<std::string> args;
    bool namedRun;
    // Names are exactly 25 characters, padded with blanks or cut: "Bartholomew Maximilian Fe" is
    // 11 + 1 + 10 + 1 + 2. A fourth word is dropped.
    std::string userName;
    // Zero is also the result of a switch without a usable number: no value, "abc" or 300.
    int node;
    bool stdio;
    // Node 9 is kept as a number yet shares the name used for node 0, while 8 still gets its own.
    std::string configName;
  } cases[] = {
      {{}, false, "", 0, false, "Vt4471.CFG"},
      {{"/node", "3"}, false, "", 3, false, "Vt44713.cfg"},
      {{"/NODE", "8"}, false, "", 8, false, "Vt44718.cfg"},
      {{"/NODE", "9"}, false, "", 9, false, "Vt4471.CFG"},
      {{"x/Nodey", "2"}, false, "", 2, false, "Vt44712.cfg"},
      {{"/NODE", "abc"}, false, "", 0, false, "Vt4471.CFG"},
      {{"/NODE", "300"}, false, "", 0, false, "Vt4471.CFG"},
      {{"/NODE"}, false, "", 0, false, "Vt4471.CFG"},
      {{"john", "SMITH"}, true, "John Smith               ", 0, false, "Vt4471.CFG"},
      {{"mary"}, true, "Mary                     ", 0, false, "Vt4471.CFG"},
      {{"jean", "luc", "PICARD", "extra"}, true, "Jean Luc Picard          ", 0, false, "Vt4471.CFG"},
      {{"JOHN", "", "x"}, true, "John X                   ", 0, false, "Vt4471.CFG"},
      {{"bartholomew", "maximilian", "featherstonehaugh"}, true, "Bartholomew Maximilian Fe", 0, false,
       "Vt4471.CFG"},
      {{"/STDIO"}, false, "", 0, true, "Vt4471.CFG"},
      {{"/stdio", "/NODE", "2"}, false, "", 2, true, "Vt44712.cfg"},
      {{"/NODE", "4", "/Stdio"}, false, "", 4, true, "Vt44714.cfg"},
      {{"/STDIO", "guest", "player"}, true, "Guest Player             ", 0, true, "Vt4471.CFG"},
  };
  for (const auto& c : cases) {
    std::string label;
    // Brackets keep an empty argument visible in the failure message.
    for (const auto& a : c.args) label += "[" + a + "]";
    SCOPED_TRACE(label);
    CommandLine cl = parseCommandLine(c.args);
    EXPECT_EQ(cl.namedRun, c.namedRun);
    EXPECT_EQ(cl.userName, c.userName);
    EXPECT_EQ(cl.nodeNumber, c.node);
    EXPECT_EQ(cl.stdioLink, c.stdio);
    EXPECT_EQ(nodeConfigName(cl.nodeNumber), c.configName);
  }
}

}  // namespace
}  // namespace vt
