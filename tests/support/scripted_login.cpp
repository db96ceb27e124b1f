#include "support/scripted_login.h"

#include <gtest/gtest.h>

namespace vt::testing {

namespace {

bool expect(ScriptedCaller& caller, std::string_view text) {
  if (caller.waitForText(text)) return true;
  ADD_FAILURE() << "the caller never saw \"" << text << "\"; the screen:\n" << caller.screenText();
  return false;
}

}  // namespace

bool newPlayerQuits(ScriptedCaller& caller) {
  if (!expect(caller, "Who is Requesting a Starship ?")) return false;
  caller.type("\r");
  if (!expect(caller, "What Will You Name Your Ship ?")) return false;
  caller.type("Enterprise\r");
  if (!expect(caller, "Would You Like to Use ANSI SOUND??")) return false;
  caller.type("n");
  bool menu = caller.waitFor([](const VtermScreen& s) {
    return s.text().find("Selection? =>") != std::string::npos || s.text().find("For Non-Payment") != std::string::npos;
  });
  if (!menu) return expect(caller, "Selection? =>");
  if (caller.sees("For Non-Payment")) {
    caller.type("\r");
    if (!expect(caller, "Selection? =>")) return false;
  }
  caller.type("Q");
  return true;
}

}  // namespace vt::testing
