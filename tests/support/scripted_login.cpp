/*
 * Walks a scripted caller through common screens by waiting for known text and then typing the
 * answer. A tax fine can come up in place of the expected screen, so pastFinesTo and quitToBbs
 * wait for either text and pay with Enter when the fine is what showed, for at most three rounds.
 */
#include "support/scripted_login.h"

#include <gtest/gtest.h>

namespace vt::testing {

namespace {

// Marks the running test as failed but does not stop it, so the false has to be passed on.
bool expect(ScriptedCaller& caller, std::string_view text) {
  if (caller.waitForText(text)) return true;
  ADD_FAILURE() << "the caller never saw \"" << text << "\"; the screen:\n" << caller.screenText();
  return false;
}

}  // namespace

bool pastFinesTo(ScriptedCaller& caller, const std::string& text, int timeoutMs) {
  for (int fines = 0; fines < 3; ++fines) {
    bool shown = caller.waitFor(
        [&](const VtermScreen& s) {
          std::string t = s.text();
          return t.find(text) != std::string::npos || t.find("For Non-Payment") != std::string::npos;
        },
        timeoutMs);
    if (!shown) return false;
    // When both texts are on the screen the wanted one counts, and no Enter is typed into its
    // prompt.
    if (caller.sees(text)) return true;
    caller.type("\r");
    // Until the fine has left the screen, the next round would take it for a new one and type
    // Enter again.
    caller.waitFor([](const VtermScreen& s) { return s.text().find("For Non-Payment") == std::string::npos; }, timeoutMs);
  }
  return caller.waitForText(text, timeoutMs);
}

bool toMainMenu(ScriptedCaller& caller, int timeoutMs) { return pastFinesTo(caller, "Selection? =>", timeoutMs); }

bool quitToBbs(ScriptedCaller& caller, int timeoutMs) {
  for (int fines = 0; fines < 3; ++fines) {
    caller.type("Q");
    bool shown = caller.waitFor(
        [](const VtermScreen& s) {
          std::string t = s.text();
          return t.find("Returning to") != std::string::npos || t.find("For Non-Payment") != std::string::npos;
        },
        timeoutMs);
    if (!shown) return false;
    if (caller.sees("Returning to")) return true;
    // The inspector came first: pay, and ask to leave again unless the Q was kept for the menu.
    caller.type("\r");
    caller.waitFor([](const VtermScreen& s) { return s.text().find("For Non-Payment") == std::string::npos; }, timeoutMs);
    // Waits to see which way the door went, so that Q is typed again only when it is not already
    // leaving.
    caller.waitFor(
        [](const VtermScreen& s) {
          std::string t = s.text();
          return t.find("Returning to") != std::string::npos || t.find("Selection? =>") != std::string::npos;
        },
        timeoutMs);
    if (caller.sees("Returning to")) return true;
  }
  return false;
}

bool newPlayerQuits(ScriptedCaller& caller) {
  if (!expect(caller, "Who is Requesting a Starship ?")) return false;
  caller.type("\r");
  if (!expect(caller, "What Will You Name Your Ship ?")) return false;
  caller.type("Enterprise\r");
  if (!expect(caller, "Would You Like to Use ANSI SOUND??")) return false;
  caller.type("n");
  if (!toMainMenu(caller)) return expect(caller, "Selection? =>");
  caller.type("Q");
  return true;
}

}  // namespace vt::testing
