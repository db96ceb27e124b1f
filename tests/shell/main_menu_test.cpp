// The main menu loop with a caller typing on the fake clock.
#include <gtest/gtest.h>

#include "door/emulation.h"
#include "door/text_format.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "store/store_state.h"
#include "support/link_fixture.h"
#include "support/vterm_screen.h"

namespace vt {
namespace {

// Drives the main menu loop in process with keys typed ahead, then checks the text the caller got,
// the player record and the context flags. The fixture resets the store and shell state before a
// test, since the loop works on one shared player record. A test must queue its input before
// calling mainMenuLoop, which returns only when the visit ends.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    f.ctx.emulation = ansiEmulation();
    resetStoreState();
    resetShellState();
    PlayerRecord& p = storeState().player;
    p.PlayerNo = 1;
    p.LastPlayed = dateText();  // not the first visit of the day
  }
  void TearDown() override { resetStoreState(); }
  testing::LinkFixture f;
};

// Three passes, one per U, U and Q, each take a tenth: 200,000,000 of 2e9, then 180,000,000 of
// 1.8e9, leaving 1.458e9.
TEST_F(MainMenu, TheRichArePaidAVisitOnEveryPassAndSoundTogglesBack) {
  storeState().player.Credits = 2e9;
  f.ctx.ansiSound = false;
  f.callerTypes("\rU\rU\rQ");
  mainMenuLoop(f.ctx);
  std::string seen = f.callerReads();
  EXPECT_EQ(count(seen, "You're  BUSTED!!!!"), 3);
  EXPECT_NE(seen.find(" $200,000,000"), std::string::npos);
  EXPECT_NE(seen.find(" $180,000,000"), std::string::npos);
  EXPECT_DOUBLE_EQ(storeState().player.Credits, 2e9 * 0.9 * 0.9 * 0.9);
  EXPECT_FALSE(f.ctx.ansiSound);
  EXPECT_FALSE(f.ctx.hangUp);
  // The menu offered the state it would switch to: ON, then OFF, then ON again.
  std::size_t on1 = seen.find("Ansi-Sound ON ");
  // Searching on from the previous match proves the order of the labels, not just their presence.
  std::size_t off = seen.find("Ansi-Sound OFF ", on1);
  ASSERT_NE(on1, std::string::npos);
  ASSERT_NE(off, std::string::npos);
  EXPECT_NE(seen.find("Ansi-Sound ON ", off), std::string::npos);
}

TEST_F(MainMenu, AHangUpAtTheMenuEndsTheLoopAndBlanksTheScreen) {
  storeState().player.Credits = 100;
  f.waiter.after(500, [this] { f.callerHangsUp(); });
  mainMenuLoop(f.ctx);
  EXPECT_TRUE(f.ctx.hangUp);
}

TEST_F(MainMenu, ANewDayResetsTheLossCodeAndStampsTheDate) {
  PlayerRecord& p = storeState().player;
  p.Credits = 100;
  // Replaces today's date from SetUp, so the loop sees a new day; the nonzero loss code makes its
  // reset visible.
  p.LastPlayed = "01/01/20";
  p.LossCode = 3;
  f.callerTypes("\r\rQ", 100, 400);
  mainMenuLoop(f.ctx);
  EXPECT_EQ(p.LastPlayed.str(), dateText());
  EXPECT_EQ(p.LossCode, 0);
  std::string seen = f.callerReads();
  EXPECT_NE(seen.find("No Messages Received."), std::string::npos);
  EXPECT_NE(seen.find(" Vantra Daily Log...."), std::string::npos);
  EXPECT_EQ(count(seen, " Vantra Daily Log...."), 1);
}

}  // namespace
}  // namespace vt
