/*
 * Checks how messages travel from the sender's typed line through the .Msg files to the reader's
 * screen. Sending formats a line and appends it; collecting parses the lines into a MessageBuffer,
 * and showing prints that buffer. Private messages leave Player.Msg once collected, universal ones
 * (recipient 0) stay for some days, and messages left at an object stay for every visitor.
 * RecordingScreen supplies the typed lines and answers and keeps the output, while TestEnv
 * supplies the files and the date 12/16/26 seen in the expected lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "failing_env.h"
#include "platform/dos_text.h"
#include "recording_screen.h"
#include "store/player_messages.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::RecordingScreen;
using testing::TestEnv;

// Gives the lines without their line ends, so that expected values can be written as plain text.
std::vector<std::string> fileLines(const char* name) {
  std::vector<std::string> lines;
  readTextLines(name, &lines);
  return lines;
}

TEST(PlayerMessages, LineFormatsRoundTrip) {
  EXPECT_EQ(formatPlayerMessage({5, "12/16/26", 3, "Hello there"}), "5 12/16/26 3 Hello there");
  // An object's line has a 0 between date and sender which a player's line lacks, so neither
  // parser can stand in for the other.
  EXPECT_EQ(formatObjectMessage({17, "12/16/26", 3, "Keep out"}), "17 12/16/26 0 3 Keep out");
  PlayerMessage m;
  ASSERT_TRUE(parsePlayerMessage("0 12/16/26 3 Hi all", &m));
  EXPECT_EQ(m.Recipient, 0);
  EXPECT_EQ(m.Sender, 3);
  EXPECT_EQ(m.Text, "Hi all");
  // The text is cut at 78 characters on reading, however long the line in the file is.
  ASSERT_TRUE(parsePlayerMessage("5 12/16/26 3 " + std::string(90, 'z'), &m));
  EXPECT_EQ(m.Text.size(), 78u);
  // Each of these lacks a field or has letters where the recipient or sender number belongs.
  for (const char* junk : {"", "hello", "5", "5 12/16", "x 12/16/26 3 text", "5 12/16/26 y text"})
    EXPECT_FALSE(parsePlayerMessage(junk, &m)) << junk;
  ObjectMessage o;
  ASSERT_TRUE(parseObjectMessage("17 12/16/26 0 3 Keep out", &o));
  EXPECT_EQ(o.RecordNo, 17);
  EXPECT_EQ(o.Text, "Keep out");
  EXPECT_EQ(objectMessageFile(4), "Planet.Msg");
  // Kind 8 has no message file, which shows as an empty name.
  EXPECT_EQ(objectMessageFile(8), "");
}

// A MessageBuffer takes ten messages. The eleventh and twelfth stay in the file for the next call,
// as does the message for player 6.
TEST(PlayerMessages, TenAreTakenAndTheRestWait) {
  TestEnv env;
  for (int i = 1; i <= 12; ++i) sendPlayerMessage(3, 5, "Note " + std::to_string(i));
  sendPlayerMessage(3, 6, "For six");
  MessageBuffer buffer;
  collectPlayerMessages(5, buffer);
  // The date is put before the text as two blanks and eight characters, with no blank after it;
  // the showing prints these ten characters on a line of their own.
  EXPECT_EQ(buffer[0].Text, "  12/16/26Note 1");
  EXPECT_EQ(buffer[9].Text, "  12/16/26Note 10");
  EXPECT_EQ(buffer[0].Sender, 3);
  EXPECT_EQ(buffer[0].Universal, 0);
  EXPECT_EQ(fileLines("Player.Msg"),
            (std::vector<std::string>{"5 12/16/26 3 Note 11", "5 12/16/26 3 Note 12", "6 12/16/26 3 For six"}));
  collectPlayerMessages(5, buffer);
  EXPECT_EQ(buffer[1].Text, "  12/16/26Note 12");
  // The first call filled all ten places, so an empty third place shows that the buffer is cleared
  // before it is filled again.
  EXPECT_TRUE(buffer[2].Text.empty());
  EXPECT_EQ(fileLines("Player.Msg"), (std::vector<std::string>{"6 12/16/26 3 For six"}));
}

// Today is 12/16. The message of 12/10 is six days old: player 5 still gets it, but it is dropped
// from the file in the same call. The one of 12/14 stays, so player 7 gets only that.
TEST(PlayerMessages, UniversalMessagesStayFiveDaysThenGoAfterOneLastShowing) {
  TestEnv env;
  env.writeFile("Player.Msg", "0 12/10/26 2 Old news\r\n0 12/14/26 2 Fresh news\r\n");
  MessageBuffer buffer;
  collectPlayerMessages(5, buffer);
  EXPECT_EQ(buffer[0].Text, "  12/10/26Old news");
  EXPECT_EQ(buffer[0].Universal, 1);
  EXPECT_EQ(buffer[1].Text, "  12/14/26Fresh news");
  EXPECT_EQ(fileLines("Player.Msg"), (std::vector<std::string>{"0 12/14/26 2 Fresh news"}));
  collectPlayerMessages(7, buffer);
  EXPECT_EQ(buffer[0].Text, "  12/14/26Fresh news");
}

TEST(PlayerMessages, JunkLinesStayAndControlCharactersNeverReachTheFile) {
  TestEnv env;
  env.writeFile("Player.Msg", "garbage line\r\n\r\n");
  // A line end inside the text would split the message into two lines, 0x1a is the DOS end-of-file
  // mark, and ESC starts a terminal sequence. Only these characters go; the harmless rest "[2J"
  // stays as text.
  sendPlayerMessage(3, 5, "Hi\x1a\r\nthere\x1b[2J");
  EXPECT_EQ(fileLines("Player.Msg"), (std::vector<std::string>{"garbage line", "", "5 12/16/26 3 Hithere[2J"}));
  MessageBuffer buffer;
  collectPlayerMessages(5, buffer);
  EXPECT_EQ(buffer[0].Text, "  12/16/26Hithere[2J");
  EXPECT_EQ(fileLines("Player.Msg"), (std::vector<std::string>{"garbage line", ""}));
}

// A message is handed over only if the file could be rewritten without it. Otherwise it would be
// shown now and again at the next call.
TEST(PlayerMessages, FullDiskConsumesNothing) {
  TestEnv env;
  sendPlayerMessage(3, 5, "Keep me");
  std::string before = env.readFile("Player.Msg");
  testing::FullDiskEnv full(&env);
  setEnv(&full);
  MessageBuffer buffer;
  collectPlayerMessages(5, buffer);
  sendPlayerMessage(3, 5, "Lost to the full disk");
  // The active environment goes back to env before full is destroyed.
  setEnv(&env);
  EXPECT_TRUE(buffer[0].Text.empty());
  EXPECT_EQ(env.readFile("Player.Msg"), before);
}

TEST(ShowPlayerMessages, PrivateAndUniversalWithFilteredAliases) {
  TestEnv env;
  sendPlayerMessage(3, 0, "Hello all");
  sendPlayerMessage(4, 5, "Psst");
  RecordingScreen screen;
  showPlayerMessagesOn(5, [](int n) { return n == 3 ? std::string("Ann") : std::string("Bad\x1b[5mGuy"); }, screen);
  // The escape sequences here are the program's own colours. The one inside the second alias has
  // lost its ESC, so only "[5m" is left as text.
  EXPECT_EQ(screen.out,
            "\n{15}\x1b[33mAnn\x1b[0;1;37m Posted this Universal Message on\n{14}  12/16/26\n{13}Hello all\n"
            "{14}Bad[5mGuy\x1b[0;1;31m Sent YOU this PRIVATE Message on\n{14}  12/16/26\n{13}Psst\n"
            "{14}End Of Messages.\n<key>");
  // The universal message is still in the file and player 6 would see it, so the file has to go
  // before the empty case.
  ASSERT_EQ(::unlink(env.path("Player.Msg").c_str()), 0);
  RecordingScreen none;
  showPlayerMessagesOn(6, [](int) { return std::string(); }, none);
  EXPECT_EQ(none.out, "\n{14}No Messages Received.\n<key>");
}

// Each entry is slot number, name and alias. They are chosen so that "Al" occurs in a name and in
// an alias, and "Cal" has it only in small letters.
std::vector<PlayerName> players() {
  return {{1, "Ann Able", "Annie"}, {2, "Al Smith", "Smithy"}, {3, "Bob Baker", "Alfred"}, {4, "Carl", "Cal"}};
}

TEST(FindPlayer, OffersEveryMatchButTheSendersOwnSlot) {
  TestEnv env;
  MessageScene scene;
  scene.ownSlot = 2;
  RecordingScreen screen;
  screen.answers = {false, false};
  // The typed "al" is searched as "Al" with case respected, so "Cal" in slot 4 is not offered. Two
  // answers are ready, but only one is used.
  EXPECT_EQ(findPlayerByPartialNameIn("al", scene, players(), screen), 0);
  EXPECT_EQ(screen.asked, 1);  // "Al" is in slot 3's alias only; slot 2 is the sender's own
  EXPECT_NE(screen.out.find("Alfred  ? "), std::string::npos);
  EXPECT_EQ(screen.out.find("Smithy"), std::string::npos);
  EXPECT_NE(screen.out.find("{12}\rAl{14} Not Found.<key>"), std::string::npos);

  RecordingScreen yes;
  yes.answers = {false, true};
  scene.ownSlot = 4;
  // Slot 1 has "A" in both name and alias but is offered once. A second offer would take the
  // answer true and give 1.
  EXPECT_EQ(findPlayerByPartialNameIn("a", scene, players(), yes), 2);  // "A" in Ann Able, then Al Smith
}

TEST(SendMessage, FromTheCommunicationsMenuToAFoundPlayer) {
  TestEnv env;
  MessageScene scene;
  scene.senderNo = 4;
  scene.ownSlot = 4;
  RecordingScreen screen;
  // The first line typed is the part of a name, the second the message; "bob" finds Bob Baker in
  // slot 3.
  screen.lines = {"bob", "Meet me at the port"};
  sendMessageOn(false, scene, players(), screen);
  EXPECT_NE(screen.out.find("[msg1]{11}Message Sent.."), std::string::npos);
  EXPECT_EQ(fileLines("Player.Msg"), (std::vector<std::string>{"3 12/16/26 4 Meet me at the port"}));

  RecordingScreen empty;  // an empty answer ends the command
  empty.lines = {"bob", ""};
  sendMessageOn(false, scene, players(), empty);
  EXPECT_EQ(fileLines("Player.Msg").size(), 1u);
}

// With the flag true no name is asked, so one typed line is enough. The scene picks the target: a
// kind other than 0 writes to that object's file, kind 0 writes to Player.Msg for recipient 0.
TEST(SendMessage, FromAHoldingGoesToTheObjectOnScreenOrToEverybody) {
  TestEnv env;
  MessageScene scene;
  scene.senderNo = 4;
  scene.objectKind = 4;
  scene.objectRecordNo = 17;
  RecordingScreen screen;
  screen.lines = {"Keep out"};
  sendMessageOn(true, scene, players(), screen);
  EXPECT_EQ(fileLines("Planet.Msg"), (std::vector<std::string>{"17 12/16/26 0 4 Keep out"}));
  scene.objectKind = 0;
  screen.lines = {"To all"};
  sendMessageOn(true, scene, players(), screen);
  EXPECT_EQ(fileLines("Player.Msg"), (std::vector<std::string>{"0 12/16/26 4 To all"}));
  screen.lines = {"Announcing"};
  sendAnnouncementOn(4, screen);
  EXPECT_EQ(fileLines("Player.Msg").back(), "0 12/16/26 4 Announcing");
}

TEST(ObjectMessages, ShownToEveryVisitorAndScrolled) {
  TestEnv env;
  sendObjectMessage(4, 17, 3, "Hi");
  sendObjectMessage(4, 18, 3, "Other planet");
  env.writeFile("Planet.Msg", env.readFile("Planet.Msg") + "junk\r\n");
  // The second visit must find the same as the first, because collecting an object's messages
  // takes nothing away. The message for record 18 and the junk line are passed over.
  for (int visit = 0; visit < 2; ++visit) {
    MessageBuffer buffer;
    collectObjectMessages(4, 17, buffer);
    EXPECT_EQ(buffer[0].Text, "Hi");
    EXPECT_TRUE(buffer[1].Text.empty());
  }
  RecordingScreen screen;
  showObjectMessagesOn(4, 17, true, screen);
  // "Hi" framed is 52 characters: windows start at 1 .. 37.
  std::string framed = std::string(27, ' ') + "Hi" + std::string(23, ' ');
  EXPECT_EQ(screen.out.find("[msg1]Incoming Transmission..\n" + framed.substr(0, 40) + "\r"), 0u);
  // Each window ends in a carriage return so that the next one overwrites it, hence 37 of them,
  // and one pause for each plus one more.
  EXPECT_EQ(std::count(screen.out.begin(), screen.out.end(), '\r'), 37);
  EXPECT_EQ(screen.pauses, 1 + 37);

  RecordingScreen interrupted;
  // A key is waiting after the third write, which ends the scrolling after 2 pauses.
  interrupted.keysAfterWrites = 3;
  showObjectMessagesOn(4, 17, false, interrupted);
  EXPECT_EQ(interrupted.pauses, 2);

  RecordingScreen none;
  showObjectMessagesOn(4, 99, false, none);
  EXPECT_EQ(none.out, "[msg1]{14}Transmission Not Found.");
  RecordingScreen quiet;
  // The flag true keeps the command quiet when the object has no message; with false it says so.
  showObjectMessagesOn(4, 99, true, quiet);
  EXPECT_EQ(quiet.out, "");
}

}  // namespace
}  // namespace vt
