// The key waits and prompts with a caller on a real socket and the fake clock: minutes pass without
// real time passing, and every wait must end by itself.
#include <signal.h>

#include <gtest/gtest.h>

#include "door/input.h"
#include "door/input_state.h"
#include "door/link.h"
#include "platform/local_keyboard.h"
#include "support/link_fixture.h"

namespace vt {
namespace {

using testing::LinkFixture;
using Kind = LinkFixture::Kind;

int64_t minutesWaited(LinkFixture& f, int64_t startMs) { return (f.env.monotonicMs() - startMs) / 60000; }

TEST(WaitKey, CursorKeysArriveAsTheirLettersAndALoneEscIsNotDelivered) {
  struct Case {
    const char* typed;
    uint8_t key;
  } cases[] = {{"\x1b[A", 'A'}, {"\x1b[D", 'D'}, {"n", 'N'}, {"\x1b", 0}, {"\x1bx", 'X'}};
  for (const auto& c : cases) {
    LinkFixture f;
    f.waiter.after(100, [&] { f.callerWrites(c.typed); });
    f.waiter.after(60000 * 2, [&] { f.ctx.hangUp = true; });  // ends a wait that got nothing
    EXPECT_EQ(waitKey(keySet("ABCDNX"), f.ctx), c.key) << c.typed;
  }
}

TEST(WaitKey, CursorKeySplitAcrossPacketsOnATelnetLink) {
  LinkFixture f(Kind::Telnet);
  f.waiter.after(100, [&] { f.callerWrites("\x1b"); });
  f.waiter.after(101, [&] { f.callerWrites("\xff\xf1["); });  // a telnet NOP in the middle
  f.waiter.after(102, [&] { f.callerWrites("B"); });
  EXPECT_EQ(waitKey(keySet("ABCD"), f.ctx), 'B');
}

TEST(WaitKey, KeysOutsideTheSetAreIgnoredAndSemicolonAsksForAChat) {
  LinkFixture f;
  f.callerTypes("xq;1");
  EXPECT_EQ(waitKey(keySet("1"), f.ctx), '1');
  EXPECT_TRUE(f.ctx.chatRequested);
}

TEST(WaitKey, IdleCallerIsDroppedAtTheFifthMinuteTick) {
  LinkFixture f;
  f.env.clock().second = 30;
  int64_t start = f.env.monotonicMs();
  EXPECT_EQ(waitKey(keySet("Q"), f.ctx), 0);
  EXPECT_TRUE(f.ctx.hangUp);
  // Ticks at 10:01, :02, :03, :04 (warning), :05 (drop): 4.5 minutes after 10:00:30, plus the time
  // the local speaker takes for the bells of the warnings.
  EXPECT_EQ(f.env.clock().minute, 5);
  EXPECT_EQ(f.env.clock().second, 0);
  EXPECT_GE(f.env.monotonicMs() - start, 4 * 60000 + 30000);
  EXPECT_LE(f.waiter.wakeups(), 12);  // it slept from tick to tick
}

TEST(WaitKey, AKeyBeforeTheDropEndsTheWaitAndTheCount) {
  LinkFixture f;
  f.waiter.after(4 * 60000 + 59000, [&] { f.callerWrites("q"); });
  EXPECT_EQ(waitKey(keySet("Q"), f.ctx), 'Q');
  EXPECT_FALSE(f.ctx.hangUp);
  int64_t start = f.env.monotonicMs();
  EXPECT_EQ(waitKey(keySet("Q"), f.ctx), 0);  // a new wait counts from 0 again
  EXPECT_GE(minutesWaited(f, start), 4);
}

TEST(WaitKey, CallerWhoHangsUpInTheMiddleOfAKeySequence) {
  LinkFixture f;
  f.waiter.after(100, [&] {
    f.callerWrites("\x1b[");
    f.callerHangsUp();
  });
  EXPECT_EQ(waitKey(keySet("ABCD"), f.ctx), 0);
  EXPECT_FALSE(linkCarrier(f.ctx));
  EXPECT_EQ(readKey(f.ctx), 0);
  EXPECT_TRUE(f.ctx.hangUp);
}

TEST(WaitKey, HangUpSignalEndsTheWait) {
  LinkFixture f;
  f.waiter.after(30000, [] { ::raise(SIGHUP); });
  EXPECT_EQ(waitKey(keySet("Q"), f.ctx), 0);
  EXPECT_FALSE(linkCarrier(f.ctx));
}

TEST(WaitKey, LineNoiseNeverEndsAMenuWithAWrongKey) {
  LinkFixture f;
  std::string noise;
  for (int i = 0; i < 4000; ++i) noise.push_back(static_cast<char>((i * 7919) & 0xFF));
  for (char& c : noise)
    if (c == 'y' || c == 'Y') c = '~';
  f.waiter.after(100, [&] { f.callerWrites(noise); });
  f.waiter.after(60000, [&] { f.callerWrites("y"); });
  EXPECT_EQ(waitKey(keySet("Y"), f.ctx), 'Y');
}

TEST(WaitKey, LocalRunTakesTheKeyboardAndItsExtendedKeys) {
  LinkFixture f(Kind::Local);
  f.waiter.typeLocal("z");
  f.waiter.after(1000, [] { feedLocalKeys("\x1b[A"); });  // Up: scan code H
  EXPECT_EQ(waitKey(keySet("HPKM"), f.ctx), 'H');
  f.waiter.after(100, [] { feedLocalKeys("\x1bOP"); });  // F1: scan code ";" asks for a chat
  f.waiter.after(200, [] { feedLocalKeys("q"); });
  EXPECT_EQ(waitKey(keySet("Q"), f.ctx), 'Q');
  EXPECT_TRUE(f.ctx.chatRequested);
}

TEST(WaitKey, RemoteRunLeavesLocalKeysToTheSysop) {
  LinkFixture f;
  f.waiter.after(100, [] { feedLocalKeys("y"); });       // shows the key help, not a choice
  f.waiter.after(200, [&] { f.callerWrites("n"); });
  EXPECT_EQ(waitKey(keySet("YN"), f.ctx), 'N');
}

TEST(ReadKey, IdlePromptIsDroppedAtTheFourthMinuteTick) {
  LinkFixture f;
  int64_t start = f.env.monotonicMs();
  EXPECT_EQ(readKey(f.ctx), 0);
  EXPECT_TRUE(f.ctx.hangUp);
  EXPECT_EQ(f.env.monotonicMs() - start, 4 * 60000);
  EXPECT_EQ(readKey(f.ctx), 0);  // returns at once now
  EXPECT_EQ(f.env.monotonicMs() - start, 4 * 60000);
}

TEST(ReadKey, RawKeysAreNotUpperCasedAndTheSysopCanType) {
  LinkFixture f;
  f.callerTypes("a");
  EXPECT_EQ(readKey(f.ctx), 'a');
  f.waiter.after(100, [] { feedLocalKeys("\x1b[17~"); });  // an extended key (F6) is no result
  f.waiter.after(200, [] { feedLocalKeys("k"); });
  EXPECT_EQ(readKey(f.ctx), 'k');
}

TEST(TimeGuard, TimeUsedUpEndsTheVisitAfterTwoSeconds) {
  LinkFixture f;
  f.ctx.config.timeLimit = 3;
  f.ctx.config.minutesUsed = 1;  // 2 minutes left at 10:00
  int64_t start = f.env.monotonicMs();
  EXPECT_EQ(waitKey(keySet("Q"), f.ctx), 0);
  EXPECT_TRUE(f.ctx.hangUp);
  // The tick at 10:02, then the bells and the pause.
  EXPECT_GE(f.env.monotonicMs() - start, 2 * 60000 + 2000);
  EXPECT_LT(f.env.monotonicMs() - start, 2 * 60000 + 3000);
  EXPECT_EQ(minutesLeft(f.ctx), 0);
}

TEST(TimeGuard, MinutesAreCountedFromTheClockText) {
  LinkFixture f(Kind::Local);
  struct Case {
    int hour, minute, ofDay;
  } cases[] = {{0, 0, 0}, {0, 5, 5}, {11, 59, 719}, {12, 0, 720}, {12, 30, 750}, {13, 1, 781}, {23, 59, 1439}};
  for (const auto& c : cases) {
    f.env.clock().hour = c.hour;
    f.env.clock().minute = c.minute;
    f.ctx.config.startMinute = 100;
    EXPECT_EQ(minuteOfDay(f.ctx), c.ofDay);
    EXPECT_EQ(f.ctx.config.startMinute, c.ofDay == 0 ? 0 : 100);
  }

  f.env.clock().hour = 10;
  f.env.clock().minute = 10;
  f.ctx.config = {};
  f.ctx.config.timeLimit = 60;
  f.ctx.config.minutesUsed = 3;
  f.ctx.config.startMinute = 600;
  EXPECT_EQ(minutesLeft(f.ctx), 47);
  f.ctx.config.minutesUsed = 90;
  EXPECT_EQ(minutesLeft(f.ctx), 0);

  // Past midnight the limit starts again from the current minute.
  f.ctx.config.minutesUsed = 0;
  f.ctx.config.startMinute = 1430;
  f.env.clock().hour = 0;
  f.env.clock().minute = 5;
  EXPECT_EQ(minutesLeft(f.ctx), 60);
  EXPECT_EQ(f.ctx.config.startMinute, 5);
}

}  // namespace
}  // namespace vt
