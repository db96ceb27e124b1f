/*
 * Checks the news file Vt4471.Nws, its showing on screen, and the Hall of Fame file that some news
 * refers to. appendNews writes a dated line of five numbers; showNewsOn reads the lines back,
 * prints the recent ones through the lookups in NewsNames, and may rewrite the file without the
 * old ones. Event 11 ties the two files together, as its target is the number of a Hall of Fame
 * entry. TestEnv's date is 12/16/26, from which all ages here are counted unless a test sets the
 * day.
 */
#include <gtest/gtest.h>

#include "failing_env.h"
#include "platform/dos_text.h"
#include "recording_screen.h"
#include "store/hall_of_fame.h"
#include "store/news.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::RecordingScreen;
using testing::TestEnv;

// Made-up lookups that show in the output which code was asked for. Only hallOfFame reads a real
// file, so tests of event 11 have to write that file first.
NewsNames fakeNames() {
  NewsNames n;
  n.owner = [](int code) { return code == 3 ? std::string("Ace") : code == -2 ? std::string("The Federation") : "P" + std::to_string(code); };
  // The trailing blanks are like those of the real galaxy names; the headings expected below have
  // none, so the showing has to trim them.
  n.galaxy = [](int g) { return "The G" + std::to_string(g) + " Galaxy            "; };
  n.kind = [](int k) { return k == 4 ? std::string("Planet") : "K" + std::to_string(k); };
  n.item = [](int i) { return "Item" + std::to_string(i); };
  n.itemColour = [](int i) { return 9; };
  n.alliance = [](int a) { return "Alliance" + std::to_string(a); };
  n.hallOfFame = [](int e) { return hallOfFameEntry(e); };
  return n;
}

// The arguments stand in the order of the fields in the file: date, actor, target, event, kind,
// galaxy.
std::string line(const std::string& date, long actor, long target, long event, long kind, long galaxy) {
  return formatNewsLine({date, actor, target, event, kind, galaxy});
}

TEST(NewsLine, FormatAndAppend) {
  // The blank after the last number belongs to the written line; the parser also takes a line
  // without it.
  EXPECT_EQ(line("07/14/95", 3, -2, 2, 4, 17), "07/14/95 3 -2 2 4 17 ");
  TestEnv env;
  appendNews(3, -2, 2, 4, 17);
  appendNews(-6, 0, 10, 0, 0);
  EXPECT_EQ(env.readFile("Vt4471.Nws"), "12/16/26 3 -2 2 4 17 \r\n12/16/26 -6 0 10 0 0 \r\n");
}

TEST(NewsLine, DamagedLinesDoNotParse) {
  NewsLine n;
  EXPECT_TRUE(parseNewsLine("12/16/26 3 -2 2 4 17 ", &n));
  EXPECT_EQ(n.galaxy, 17);
  EXPECT_TRUE(parseNewsLine("12/16/26 3 -2 2 4 17", &n));  // no trailing blank
  // The numbers must fit as well as parse: 4294967296 is 2 to the power of 32 and would become
  // galaxy 0 if it were cut to 32 bits.
  for (const char* bad : {"", "12/16/2", "12/16/26", "12/16/26 3 -2 2 4", "12/16/26 3 x 2 4 17 ",
                          "12/16/26 3 -2 2 4 99999999999999999999 ", "12/16/26 3 -2 2 4 4294967296 "})
    EXPECT_FALSE(parseNewsLine(bad, &n)) << bad;
}

TEST(NewsLine, RecentByDayOfMonthOnly) {
  TestEnv env;
  // With day 2, a line of the 29th counts as 2 + 30 - 29 = 3 days old: recent within 3 days but
  // not within 2. Day 3 lies ahead, so it is taken as one of the month before and is too old.
  env.clock().day = 2;
  struct Case {
    const char* date;
    int days;
    bool recent;
  } cases[] = {
      {"11/29/26", 3, true}, {"11/29/26", 5, true}, {"11/29/26", 2, false}, {"11/20/26", 5, false},
      {"12/02/26", 0, true}, {"12/01/26", 1, true}, {"12/03/26", 5, false}, {"12/xx/26", 5, false},
      {"", 5, false},        {"05/02/19", 1, true},  // month and year are not compared
  };
  for (const auto& c : cases) EXPECT_EQ(isRecent(c.date, c.days), c.recent) << c.date << " within " << c.days;
}

// A heading is due when the galaxy differs from that of the line before, so galaxy 17 gets a
// second one after galaxy 4. The last line has galaxy 0 and gets none.
TEST(ShowNews, HeadingsOnlyWhenTheGalaxyChanges) {
  TestEnv env;
  env.writeFile("Vt4471.Nws", line("12/16/26", 3, -2, 2, 4, 17) + "\r\n" + line("12/16/26", 3, -2, 2, 4, 17) + "\r\n" +
                                  line("12/16/26", 3, -2, 9, 4, 4) + "\r\n" + line("12/16/26", 3, -2, 1, 4, 17) + "\r\n" +
                                  line("12/16/26", 0, 0, 10, 0, 0) + "\r\n");
  RecordingScreen screen;
  showNewsOn(1, fakeNames(), screen);
  std::string heading17 = "{13}In The G17 Galaxy\x1b[0;1;37m on 12/16/26\n";
  std::string blewUp = "{12}Ace{14/8} BLEW UP{15} one of {10}The Federation's {14}Planets.\n";
  EXPECT_EQ(screen.out, heading17 + blewUp + blewUp + "{13}In The G4 Galaxy\x1b[0;1;37m on 12/16/26\n" +
                            "{11}Ace\x1b[0;1;31m Took Hits From\x1b[0;1;37m one of {10}The Federation's {14}Planets.\n" +
                            heading17 + "{11}Ace{12} Stole Control of{15} one of {10}The Federation's {14}Planets.\n" +
                            "{11}Event Maintenance Run. 12/16/26\n");
}

// The showing covers one day here, but lines are kept for five. So a line of four days stays in
// the file without being shown, and one of six days is dropped.
TEST(ShowNews, PagesAfterEighteenLinesAndNoStillKeepsTheRest) {
  TestEnv env;
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(line("12/16/26", 3, -2, 5, 4, 17));
  lines.push_back(line("12/10/26", 3, -2, 5, 4, 17));  // six days old: dropped
  lines.push_back(line("12/12/26", 3, -2, 5, 4, 17));  // four days old: kept, not shown
  writeTextLines("Vt4471.Nws", lines);
  RecordingScreen screen;
  screen.answers = {false};
  showNewsOn(1, fakeNames(), screen);
  EXPECT_EQ(screen.asked, 1);
  // The heading and 17 events make 18 counted lines before "More".
  std::string constructed = "{11}Ace\x1b[33m Constructed\x1b[0;1;37m a \x1b[32mPlanet.\n";
  std::size_t events = 0;
  // Stepping on by the length of the match counts each event once.
  for (std::size_t p = 0; (p = screen.out.find(constructed, p)) != std::string::npos; p += constructed.size()) ++events;
  EXPECT_EQ(events, 17u);
  EXPECT_NE(screen.out.find("{15}More"), std::string::npos);
  std::vector<std::string> kept;
  readTextLines("Vt4471.Nws", &kept);
  // The 20 lines of today and the one of 12/12 are left: answering no at "More" skips the showing
  // of the rest but does not cost any line.
  ASSERT_EQ(kept.size(), 21u);
  EXPECT_EQ(kept.back(), lines.back());
}

TEST(ShowNews, EveryEventAsShown) {
  TestEnv env;
  // Makes entry 1, which the news line with event 11 below names as its target.
  appendHallOfFame("Winner Person", "Champ", 10000.0);
  struct Case {
    long event;
    long kind;
    std::string shown;
  } cases[] = {
      {3, 4, "{12}Ace\x1b[33m Sent An Assassin to\x1b[0;1;37m one of \x1b[32mThe Federation's \x1b[33mPlanets.\n\x1b[0;1;31mThe Assassin Failed.\n"},
      {4, 4, "{12}Ace\x1b[33m Sent An Assassin to\x1b[0;1;37m one of \x1b[32mThe Federation's \x1b[33mPlanets.\n\x1b[0;1;31mThe Assassin Succeeded !!!\n"},
      {6, 1, "{11}Ace{14/8} Was Killed by {10}The Federation.\n"},
      {7, 12, "{14}Ace{13} Stole Some {9}Item12{13} From {10}The Federation.\n"},
      {8, 4, "{12}Ace\x1b[36m Got Control of One of the {12/8} Prime Objective Planets.\n"},
      {13, 4, "{12/8}\r\nWARNING!!! {11}Ace\x1b[0;1;31m Has Control Of Two or More Prime Objective Planets.\n"},
      {99, 4, "\n"},
  };
  // The file is written anew for each case, so the screen holds that one event. Galaxy 0 keeps the
  // heading out.
  for (const auto& c : cases) {
    writeTextLines("Vt4471.Nws", {line("12/16/26", 3, -2, c.event, c.kind, 0)});
    RecordingScreen screen;
    showNewsOn(1, fakeNames(), screen);
    EXPECT_EQ(screen.out, c.shown) << "event " << c.event;
  }
  // The target field changes its meaning with the event: for 11 it is a Hall of Fame entry, for 12
  // an alliance number. Likewise event 7 above uses the kind field as an item number.
  writeTextLines("Vt4471.Nws", {line("12/16/26", 3, 1, 11, 1, 0), line("12/16/26", 3, 2, 12, 1, 0)});
  RecordingScreen screen;
  showNewsOn(1, fakeNames(), screen);
  EXPECT_EQ(screen.out, "{12/8}Winner Person{11} Got Added To The Hall Of Fame. 12/16/26\n"
                        "{11}Ace\x1b[0;1;31m Formed The Alliance \x1b[0;1;37mAlliance2.\n");
}

TEST(ShowNews, PlayerWrittenNamesLoseTheirControlCharacters) {
  TestEnv env;
  NewsNames names = fakeNames();
  // The name for code 3 loses its ESC and bell characters. The objective's name keeps the colour
  // sequence at its start, which is part of the program's own wording, and loses the ESC at its
  // end.
  names.owner = [](int code) { return code == 3 ? std::string("Evil\x1b[2J\x07") : std::string("\x1b[31m Primary Objective Owned by X\x1b"); };
  appendNews(3, -10, 6, 1, 5);
  RecordingScreen screen;
  showNewsOn(1, names, screen);
  EXPECT_EQ(screen.out, "{13}In The G5 Galaxy\x1b[0;1;37m on 12/16/26\n"
                        "{11}Evil[2J{14/8} Was Killed by {10}\x1b[31m Primary Objective Owned by X.\n");
}

TEST(ShowNews, DamagedLinesAreSkippedAndAgeOutLikeOthers) {
  TestEnv env;
  // The line of 12/01 is past the kept days by its full date: this showing trims.
  env.writeFile("Vt4471.Nws", line("12/01/26", 3, -2, 5, 4, 1) +
                                  "\r\n12/16/26 3 -2\r\njunk\r\n12/16/26 3 -2 2 4 99999999999999\r\n\r\n" +
                                  line("12/16/26", 3, -2, 5, 4, 1) + "\r\n\x1a");
  RecordingScreen screen;
  showNewsOn(1, fakeNames(), screen);
  EXPECT_NE(screen.out.find("Constructed"), std::string::npos);
  std::vector<std::string> kept;
  readTextLines("Vt4471.Nws", &kept);
  // The two broken lines dated 12/16/26 stay because their date is recent. The junk and the blank
  // line have no date to go by and leave together with the line of 12/01.
  EXPECT_EQ(kept, (std::vector<std::string>{"12/16/26 3 -2", "12/16/26 3 -2 2 4 99999999999999", line("12/16/26", 3, -2, 5, 4, 1)}));
}

// A showing rewrites the file only when dropping pays: a few lines due to go that are not yet past the
// kept days by their full date (a line of a day-of-month ahead, a damaged date) stay until 64 gather.
TEST(ShowNews, TrimsOnlyWhenDue) {
  TestEnv env;
  std::string recent = line("12/16/26", 3, -2, 5, 4, 1);
  // Day 26 is ahead of day 16, so the line counts as 20 days old and is not shown. By its full
  // date it is not past the kept days, and with the junk line only two are due to go, so the file
  // stays as it is.
  std::string content = line("12/26/26", 0, 0, 10, 0, 0) + "\r\njunk\r\n" + recent + "\r\n";
  env.writeFile("Vt4471.Nws", content);
  RecordingScreen screen;
  showNewsOn(1, fakeNames(), screen);
  EXPECT_EQ(env.readFile("Vt4471.Nws"), content);
  EXPECT_NE(screen.out.find("Constructed"), std::string::npos);
  EXPECT_EQ(screen.out.find("Maintenance"), std::string::npos);

  std::vector<std::string> lines;
  // These 64 lines reach the number at which dropping pays, so this showing rewrites the file with
  // only the recent line.
  for (int i = 0; i < 64; ++i) lines.push_back(line("12/26/26", 0, 0, 10, 0, 0));
  lines.push_back(recent);
  writeTextLines("Vt4471.Nws", lines);
  RecordingScreen again;
  showNewsOn(1, fakeNames(), again);
  EXPECT_EQ(env.readFile("Vt4471.Nws"), recent + "\r\n");
  // Trimming must not change what is shown: both showings give the same screen.
  EXPECT_EQ(again.out, screen.out);
}

TEST(ShowNews, FullDiskLeavesTheFileAsItWas) {
  TestEnv env;
  // The line of 12/01 makes a rewrite due. On the full disk both that rewrite and the appended
  // line fail, and neither may stop the program or touch the file.
  std::string content = line("12/01/26", 3, -2, 5, 4, 1) + "\r\n" + line("12/16/26", 3, -2, 5, 4, 1) + "\r\n";
  env.writeFile("Vt4471.Nws", content);
  testing::FullDiskEnv full(&env);
  setEnv(&full);
  RecordingScreen screen;
  showNewsOn(1, fakeNames(), screen);
  appendNews(1, 1, 1, 1, 1);
  setEnv(&env);
  EXPECT_EQ(env.readFile("Vt4471.Nws"), content);
}

// The 17 characters are a blank or minus sign, one digit, the point, ten decimals, the E, its sign
// and two exponent digits. The fixed width keeps the date after it in its column.
TEST(HallOfFame, ScientificNotationInSeventeenCharacters) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {10000.0, " 1.0000000000E+04"}, {0.0, " 0.0000000000E+00"}, {-1.5, "-1.5000000000E+00"},
      {123456789.0, " 1.2345678900E+08"}, {0.25, " 2.5000000000E-01"}, {1e18, " 1.0000000000E+18"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scientificText(c.value), c.text);
    EXPECT_EQ(scientificText(c.value).size(), 17u);
  }
}

TEST(HallOfFame, EntriesAreNumberedAndLaidOutByColumn) {
  TestEnv env;
  EXPECT_EQ(appendHallOfFame("Ann Able", "Annie", 10000.0), 1);
  EXPECT_EQ(appendHallOfFame("Bob Baker", "Bobby", 2.5e6), 2);
  std::vector<std::string> lines;
  readTextLines("vt4471.HOF", &lines);
  ASSERT_EQ(lines.size(), 2u);
  // Name and alias take 25 columns each, followed by a blank, the 17 characters of the number, a
  // blank and the 8 of the date: 77 in all. The number brings a blank of its own for the missing
  // sign, so two blanks precede it.
  EXPECT_EQ(lines[0], std::string("Ann Able") + std::string(17, ' ') + "Annie" + std::string(20, ' ') + "  1.0000000000E+04 12/16/26");
  EXPECT_EQ(lines[0].size(), 77u);
  EXPECT_EQ(hallOfFameEntry(2).substr(0, 25), "Bob Baker                ");
  EXPECT_EQ(hallOfFameEntry(3), "");
  EXPECT_EQ(appendHallOfFame("Eve\r\nX", "\x1a\x1b[2J", 1.0), 3);
  // Characters that would break the line or steer the terminal are removed before the name is
  // padded, so the alias still starts at column 26.
  EXPECT_EQ(hallOfFameEntry(3).substr(0, 30), "EveX                     [2J  ");
  // Entries count from 1; number 0, like a number past the last line, gives an empty text.
  EXPECT_EQ(hallOfFameEntry(0), "");
}

TEST(HallOfFame, ShortAndDamagedLinesStillCountAndRead) {
  TestEnv env;
  // Three lines: one far shorter than the name column, one empty, and one without a line end. All
  // count, so the next entry is number 4.
  env.writeFile("VT4471.HOF", "Short\r\n\r\nx");
  EXPECT_EQ(appendHallOfFame("C", "D", 1.0), 4);
  EXPECT_EQ(hallOfFameEntry(1), "Short");
  NewsNames names = fakeNames();
  writeTextLines("Vt4471.Nws", {line("12/16/26", 3, 1, 11, 1, 0), line("12/16/26", 3, 2, 11, 1, 0)});
  RecordingScreen screen;
  showNewsOn(1, names, screen);
  // Entry 2 is the empty line, so its news shows no name but is printed all the same.
  EXPECT_EQ(screen.out, "{12/8}Short{11} Got Added To The Hall Of Fame. 12/16/26\n"
                        "{12/8}{11} Got Added To The Hall Of Fame. 12/16/26\n");
}

// A treasury of this size, with either sign, is left out and the worth alone is the answer.
TEST(HallOfFame, WorthAddsTheTreasuryUnlessOutOfRange) {
  EXPECT_DOUBLE_EQ(hallOfFameWorth(100.0, 50.0), 150.0);
  EXPECT_DOUBLE_EQ(hallOfFameWorth(100.0, 999999999999737856.0), 100.0);
  EXPECT_DOUBLE_EQ(hallOfFameWorth(-100.0, -999999999999737856.0), -100.0);
}

TEST(HallOfFame, FullDiskLeavesItUnchanged) {
  TestEnv env;
  appendHallOfFame("Ann Able", "Annie", 10000.0);
  std::string before = env.readFile("Vt4471.hof");
  testing::FullDiskEnv full(&env);
  setEnv(&full);
  // The answer 0 is no entry number, so a caller can tell that nothing was written.
  EXPECT_EQ(appendHallOfFame("Bob", "B", 1.0), 0);
  setEnv(&env);
  EXPECT_EQ(env.readFile("Vt4471.hof"), before);
}

}  // namespace
}  // namespace vt
