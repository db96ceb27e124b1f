// The sysop's console with a caller on a real socket and the fake clock: the status line on row 25, the
// function keys, and the split-screen chat as both screens show it.
#include "door/sysop_console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "door/input.h"
#include "door/link.h"
#include "door/local_renderer.h"
#include "door/output.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "support/link_fixture.h"

namespace vt {
namespace {

using testing::LinkFixture;
using Kind = LinkFixture::Kind;

// Byte 179 is the code page 437 vertical line that stands between the fields of the status line;
// the cast is there because 179 does not fit a signed char.
const std::string kBar(1, static_cast<char>(179));

// A remote (or local) run at 10:00 on 12/16/26 with the shipped terminal description, John Smith on
// node 3 at 38400 baud with 60 minutes.
struct Console {
  // The screen, renderer and console keep their state outside this struct, so all three are reset
  // first; otherwise rows or flags left by an earlier test would show up in this one.
  explicit Console(Kind kind = Kind::Raw) : f(kind) {
    resetLocalScreen();
    resetRenderer();
    resetSysopConsole();
    setFreeMemoryText("640");
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/assets/vt4471.EMU", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // loadEmulation looks in the test's own environment, so the shipped file is copied there
    // first, read in binary so that its bytes stay as they are.
    f.env.writeFile("vt4471.EMU", ss.str());
    loadEmulation("vt4471", f.ctx);
    // The name is padded to 25 characters, the width properName produces; the status line is
    // expected to show it without the padding.
    f.ctx.config.userName.assign("John Smith               ");
    f.ctx.nodeNumber = 3;
    f.ctx.shownSpeed = 38400;
  }
  // Clears console state such as the sound switch for tests that do not use Console. The body runs
  // before f is destroyed.
  ~Console() { resetSysopConsole(); }
  // Row of the local screen without trailing blanks.
  static std::string row(int r) {
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    std::string s = screenText(1, kScreenColumns, r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // A function key pressed on the sysop's terminal, as the key wait hands it over.
  void press(std::string_view terminalKey) {
    // The order matters: the key is queued, readLocalKey answers 0 to announce a function key, and
    // only then can sysopKey act on it. A failed ASSERT leaves press only, not the calling test.
    feedLocalKeys(terminalKey);
    ASSERT_EQ(readLocalKey(), 0);
    sysopKey(f.ctx);
  }
  LinkFixture f;
};

TEST(StatusLine, ShowsTheCallerTimeLinkAndNodeOnRow25Only) {
  Console c;
  screenGotoXY(5, 7);
  // Cursor and colour get unusual values here so that the checks at the end prove that drawing
  // puts both back.
  screenSetAttribute(0x1E);
  drawStatusLine(c.f.ctx);
  std::string expected = " John Smith " + kBar + "Time:60" + kBar + "Baud 38400" + kBar + "10:00a" + kBar + "12/16/26" +
                         kBar + "640k" + kBar + "Snd OFF" + kBar + "Node 3";
  EXPECT_EQ(Console::row(25), expected);
  EXPECT_EQ(screenText(1, 80, 25).size(), 80u);
  uint8_t ch, attr;
  screenCell(1, 25, ch, attr);
  EXPECT_EQ(attr, 0x70);
  screenCell(80, 25, ch, attr);
  EXPECT_EQ(attr, kDefaultAttribute) << "column 80 stays untouched";
  EXPECT_EQ(screenWhereX(), 5);
  EXPECT_EQ(screenWhereY(), 7);
  EXPECT_EQ(screenAttribute(), 0x1E);
  // Nothing may reach the caller: the status line belongs to the local screen alone.
  EXPECT_EQ(c.f.callerReads(), "");
}

// One field between memory and sound shows the state. A chat request wins over both a local run
// and a lost carrier, and a remote run with neither has no such field at all.
TEST(StatusLine, TheFirstOfChatLocalAndCarrierLostIsShown) {
  struct Case {
    Kind kind;
    bool chat, hangUp;
    std::string shown;
  } cases[] = {
      {Kind::Raw, false, false, "640k" + kBar + "Snd OFF"},
      {Kind::Local, false, false, "640k" + kBar + "Local" + kBar + "Snd OFF"},
      {Kind::Local, true, false, "640k" + kBar + "Chat Request" + kBar + "Snd OFF"},
      {Kind::Raw, false, true, "640k" + kBar + " Carrier Lost" + kBar + "Snd OFF"},
      {Kind::Raw, true, true, "640k" + kBar + "Chat Request" + kBar + "Snd OFF"},
  };
  for (const auto& k : cases) {
    Console c(k.kind);
    c.f.ctx.chatRequested = k.chat;
    if (k.hangUp) {
      c.f.callerHangsUp();
      linkByteWaiting(c.f.ctx);  // the link notices at its next look
    }
    EXPECT_NE(statusLineText(c.f.ctx).find(k.shown), std::string::npos) << statusLineText(c.f.ctx);
  }
}

TEST(StatusLine, ALongLineIsCutTo79Characters) {
  Console c;
  setFreeMemoryText(std::string(60, '9'));
  std::string s = statusLineText(c.f.ctx);
  EXPECT_EQ(s.size(), 79u);
  // The fields before the memory text take 48 characters, so 31 of the 60 nines fit and everything
  // after them, sound and node included, is cut off.
  EXPECT_EQ(s.substr(s.size() - 3), "999");
}

TEST(SysopKeys, BoostAndCutChangeTheTimeLimitAndTheStatusLine) {
  Console c;
  for (int i = 0; i < 3; ++i) c.press("\x1bOQ");  // F2
  // Three presses add 30 minutes, 10 for each.
  EXPECT_EQ(c.f.ctx.config.timeLimit, 90);
  EXPECT_NE(Console::row(25).find("Time:90"), std::string::npos);
  c.f.ctx.config.timeLimit = 60;
  c.press("\x1b[20~");  // F9
  EXPECT_EQ(c.f.ctx.config.timeLimit, 48);
  c.press("\x1b[20~");
  // The results fit a cut of one fifth with its fraction dropped: 60 - 12 = 48, then 48 - 9 = 39.
  EXPECT_EQ(c.f.ctx.config.timeLimit, 39);
  EXPECT_NE(Console::row(25).find("Time:39"), std::string::npos);
}

TEST(SysopKeys, ChatHangUpBeepsSoundAndHelp) {
  Console c;
  c.press("\x1bOP");  // F1
  EXPECT_TRUE(c.f.ctx.chatRequested);
  EXPECT_NE(Console::row(25).find("Chat Request"), std::string::npos);

  c.press("\x1bOR");  // F3: the caller's terminal beeps
  // callerReads hands over only what arrived since the last read, so this bell is not counted
  // again in the three expected after F5.
  EXPECT_EQ(c.f.callerReads(), "\a");

  c.press("\x1bOS");  // F4
  EXPECT_TRUE(localSound());
  EXPECT_EQ(c.f.env.readFile("LocSnd.Flg"), "1");
  EXPECT_NE(Console::row(25).find("Snd ON"), std::string::npos);
  c.press("\x1bOS");
  // Switching the sound off writes "0" and keeps the flag file.
  EXPECT_EQ(c.f.env.readFile("LocSnd.Flg"), "0");

  c.press("\x1b[15~");  // F5
  EXPECT_EQ(Console::row(24), " Beep....");
  EXPECT_EQ(c.f.callerReads(), "\a\a\a") << "F4 twice and F5 each beep";

  c.press("\x1b[17~");  // F6: not a console key, so the help line
  EXPECT_EQ(Console::row(25), "  F1 Chat     F2 Boost Time     F3 Beep User     F9 Lower Time     F10 Zap");
  uint8_t ch, attr;
  screenCell(3, 25, ch, attr);
  EXPECT_EQ(attr, 0x7E);

  // Keys typed after a console key are thrown away.
  feedLocalKeys("\x1b[21~xyz");  // F10, then three keys
  ASSERT_EQ(readLocalKey(), 0);
  sysopKey(c.f.ctx);
  EXPECT_TRUE(c.f.ctx.hangUp);
  EXPECT_FALSE(localKeyWaiting());
}

TEST(SysopKeys, TheLocalRunShowsNoHelpLine) {
  Console c(Kind::Local);
  drawStatusLine(c.f.ctx);
  std::string before = Console::row(25);
  // The status line is drawn beforehand so that there is a known row 25 to compare with.
  showKeyHelp(c.f.ctx);
  EXPECT_EQ(Console::row(25), before);
}

TEST(LocalSound, ReadOnceFromTheFlagFile) {
  Console c;
  readLocalSound();
  EXPECT_FALSE(localSound());
  c.f.env.writeFile("LocSnd.Flg", "1");
  EXPECT_FALSE(localSound()) << "read at start-up only";
  readLocalSound();
  EXPECT_TRUE(localSound());
}

// ---- Chat ----

struct ChatRun : Console {
  explicit ChatRun(Kind kind = Kind::Raw) : Console(kind) { f.ctx.chatRequested = true; }
  void sysopTypes(const std::string& keys, int64_t firstMs, int64_t gapMs = 150) {
    // Only schedules the keys on the fake clock, one every gapMs from firstMs on; they arrive
    // while runChat waits, so this must be called before it.
    f.waiter.typeWith(keys, [](char k) { pushLocalKeys(std::string_view(&k, 1)); }, firstMs, gapMs);
  }
};

TEST(Chat, BothSidesTypeInTheirHalvesAndTheTimeIsGivenBack) {
  ChatRun c;
  int16_t before = minutesLeft(c.f.ctx);
  c.f.callerTypes("hello there\rsecond", 100);
  c.sysopTypes("hi john", 5000);
  c.f.waiter.after(5 * 60000, [] { pushLocalKeys("\x1b"); });  // five minutes later the sysop ends it
  runChat(c.f.ctx);

  EXPECT_FALSE(c.f.ctx.chatRequested);
  EXPECT_EQ(c.f.env.clock().minute, 5);
  // The clock has moved on five minutes, yet the minutes left are unchanged, so chatting costs the
  // caller nothing.
  EXPECT_EQ(minutesLeft(c.f.ctx), before);
  EXPECT_EQ(Console::row(2), " The SySop Wants To Chat  !!!!");
  EXPECT_EQ(Console::row(3), " Hang on a second..");
  EXPECT_EQ(Console::row(4), "hi john");
  EXPECT_EQ(Console::row(14), "hello there");
  EXPECT_EQ(Console::row(15), "second");
  EXPECT_NE(Console::row(13).find("Your Input"), std::string::npos);
  uint8_t ch, attr;
  screenCell(1, 4, ch, attr);
  // The low four bits are the foreground colour: 14 (yellow) for the sysop's text and 11 (light
  // cyan) for the caller's.
  EXPECT_EQ(attr & 0x0F, 14);
  screenCell(1, 14, ch, attr);
  EXPECT_EQ(attr & 0x0F, 11);
  std::string sent = c.f.callerReads();
  EXPECT_NE(sent.find("The SySop Wants To Chat"), std::string::npos);
  EXPECT_NE(sent.find("j"), std::string::npos);
  EXPECT_NE(sent.find("hello"), std::string::npos) << "the caller's own words are echoed by the door";
}

TEST(Chat, FullHalvesScrollTheirLastRowToTheTop) {
  ChatRun c;
  std::string caller, sysop;
  for (int i = 1; i <= 9; ++i) caller += "line" + std::to_string(i) + "\r";
  for (int i = 1; i <= 9; ++i) sysop += "s" + std::to_string(i) + "\r";
  c.f.callerTypes(caller + "last", 100, 20);
  // The caller's 58 keys at 20 ms are done in under two seconds, so the sysop starts at 100 s with
  // that half settled; the final Esc ends the chat.
  c.sysopTypes(sysop + "s10\x1b", 100000, 20);
  runChat(c.f.ctx);

  // The caller's half is rows 14 to 22: the ninth line break moves row 22 to row 14.
  EXPECT_EQ(Console::row(14), "line9");
  EXPECT_EQ(Console::row(15), "last");
  EXPECT_EQ(Console::row(16), "");
  EXPECT_EQ(Console::row(22), "");
  // The sysop's half types from row 4 to row 11, then its last row moves to row 1.
  EXPECT_EQ(Console::row(1), "s8");
  EXPECT_EQ(Console::row(2), "s9");
  EXPECT_EQ(Console::row(3), "s10");
  EXPECT_EQ(Console::row(4), "");
  EXPECT_NE(Console::row(13).find("SySop"), std::string::npos) << "the label line stays";
}

TEST(Chat, AWordThatDoesNotFitMovesWholeToTheNextLineAndBackspaceErases) {
  ChatRun c;
  std::string caller;
  // Each word with its space takes 11 columns, so seven end at column 77 and the eighth would run
  // to column 87, past the edge.
  for (int i = 0; i < 8; ++i) caller += "abcdefghij ";
  caller += "\rxy\x7fz";  // DEL, what terminals of today send for backspace
  c.f.callerTypes(caller, 100, 20);
  c.sysopTypes("\x1b", 100000);
  runChat(c.f.ctx);
  std::string first;
  for (int i = 0; i < 7; ++i) first += "abcdefghij ";
  // The last space is dropped because row() trims trailing blanks.
  EXPECT_EQ(Console::row(14), first.substr(0, first.size() - 1));
  EXPECT_EQ(Console::row(15), "abcdefghij");
  EXPECT_EQ(Console::row(16), "xz");
}

TEST(Chat, CarrierLossEndsTheChatAtOnce) {
  ChatRun c;
  // No Esc is scheduled, so only the hang-up can end this chat.
  c.f.waiter.after(1000, [&] { c.f.callerHangsUp(); });
  runChat(c.f.ctx);
  EXPECT_FALSE(c.f.ctx.chatRequested);
  EXPECT_LT(c.f.env.clock().second, 5);
}

TEST(Chat, ALocalRunChatsWithNobody) {
  ChatRun c(Kind::Local);
  int64_t start = c.f.env.monotonicMs();
  runChat(c.f.ctx);
  EXPECT_EQ(Console::row(1), " Want to Chat with yourself aye???");
  // The message stays up for two seconds of fake time, then runChat returns without needing a key.
  EXPECT_EQ(c.f.env.monotonicMs() - start, 2000);
  EXPECT_FALSE(c.f.ctx.chatRequested);
}

}  // namespace
}  // namespace vt
