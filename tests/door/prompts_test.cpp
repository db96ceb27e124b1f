// Prompts answered by a caller typing at a human pace on a real socket (the fake clock paces it).
#include <gtest/gtest.h>

#include "door/input.h"
#include "door/link.h"
#include "platform/local_keyboard.h"
#include "support/link_fixture.h"

namespace vt {
namespace {

using testing::LinkFixture;

TEST(Prompts, YesNoAnswers) {
  struct Case {
    const char* typed;
    bool yesNo, noYes;
  } cases[] = {{"\r", true, false}, {"y", true, true}, {"N", false, false}, {"x?n", false, false}};
  for (const auto& c : cases) {
    {
      LinkFixture f;
      f.callerTypes(c.typed);
      EXPECT_EQ(askYesNo(f.ctx), c.yesNo) << c.typed;
    }
    {
      LinkFixture f;
      f.callerTypes(c.typed);
      EXPECT_EQ(askNoYes(f.ctx), c.noYes) << c.typed;
    }
  }
  LinkFixture f;
  f.callerTypes("q");
  YesNoQuit a = askYesNoQuit(true, f.ctx);
  EXPECT_TRUE(a.quit);
  EXPECT_FALSE(a.yes);
}

TEST(Prompts, ReadLineKeepsPrintableTextUpToItsLength) {
  LinkFixture f;
  f.callerTypes("abcdefghij{~klmnopqrstuvw\x08X\r");
  EXPECT_EQ(readLine(20, f.ctx), "abcdefghijklmnopqrsX");
  LinkFixture g;
  g.callerTypes("\x08\x7fok\x7f\r");  // Backspace on an empty line does nothing; DEL is Backspace too
  EXPECT_EQ(readLine(10, g.ctx), "o");
}

TEST(Prompts, ReadAmountHoldsToTheMaximum) {
  struct Case {
    const char* typed;
    double maximum, value;
  } cases[] = {{"511\r", 500, 500}, {"999\r", 500, 99}, {"m\r", 500, 500}, {"12\x08" "3\r", 500, 13},
               {"\r", 500, 0},      {"7x7\r", 1e6, 77}};
  for (const auto& c : cases) {
    LinkFixture f;
    f.callerTypes(c.typed);
    EXPECT_EQ(readAmount(c.maximum, f.ctx), c.value) << c.typed;
  }
}

// Keys that arrive in one burst (a line-mode client, a paste, a slow link, a quick sysop) all belong to
// the entries they were typed for: two numbers typed ahead answer two prompts in turn.
TEST(Prompts, NumbersTypedInOneBurstAnswerTheirPrompts) {
  {
    LinkFixture f;
    f.callerWrites("12\r30\r");
    EXPECT_EQ(readAmount(100, f.ctx), 12);
    EXPECT_EQ(readAmount(100, f.ctx), 30);
  }
  {
    LinkFixture f(LinkFixture::Kind::Local);
    feedLocalKeys("40\r7\r");
    EXPECT_EQ(readAmount(100, f.ctx), 40);
    EXPECT_EQ(readAmount(100, f.ctx), 7);
  }
}

TEST(Prompts, CallerWhoHangsUpInTheMiddleOfAPrompt) {
  LinkFixture f;
  f.callerTypes("ab");
  f.waiter.after(1000, [&] { f.callerHangsUp(); });
  EXPECT_EQ(readLine(20, f.ctx), "ab");
  EXPECT_TRUE(f.ctx.hangUp);
  EXPECT_FALSE(askYesNo(f.ctx));
  EXPECT_EQ(readAmount(100, f.ctx), 0);
  pressEnter(15, f.ctx);  // all return at once
}

TEST(Prompts, TypeAheadIsDiscardedAfterAChoice) {
  LinkFixture f;
  f.callerWrites("yyyy");  // all at once, before the question
  f.waiter.after(100, [&] { f.callerWrites("n"); });
  EXPECT_TRUE(askYesNo(f.ctx));
  EXPECT_FALSE(askYesNo(f.ctx));
}

TEST(Prompts, WaitEnterWantsCarriageReturn) {
  LinkFixture f;
  f.callerTypes("ab \r");
  int64_t start = f.env.monotonicMs();
  waitEnter(f.ctx);
  EXPECT_FALSE(f.ctx.hangUp);
  EXPECT_GE(f.env.monotonicMs() - start, 100 + 3 * 150);
}

}  // namespace
}  // namespace vt
