// Two captains over real links: one buys a Galaxy class ship and equipment and moves money between
// ship, account and alliance treasury; he forms an alliance that the other, on another node at the same
// time, joins with the password; they exchange private messages and one posts a universal
// announcement. Every step is checked in the files afterwards, and the money balances to the credit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "door/text_format.h"
#include "platform/real6.h"
#include "store/alliance_file.h"
#include "store/object_record.h"
#include "store/player_messages.h"
#include "store/player_record.h"
#include "store/state_files.h"
#include "support/game_dir.h"
#include "support/scripted_caller.h"
#include "support/scripted_login.h"
#include "support/test_env.h"

namespace vt {
namespace {

using testing::ScriptedCaller;

// Plays whole visits of two captains through the game's programs and checks the game directory
// between them. ScriptedCaller types keys and waits for text; the fixture's helpers decode the
// player, ship, alliance and shipyard files afresh at each call, and some rewrite files to set a
// scene. The one test is a chain of registration, purchases, alliance, a shared planet and
// messages, where later steps build on the files that earlier ones left. Rewriting is done between
// visits, when no caller is running.
const std::vector<std::string> kJohn = {"/STDIO", "john", "smith"};
const std::vector<std::string> kJane = {"/STDIO", "jane", "doe"};
// Slots go by the order of registration, so John has to register before Jane; the test asserts the
// names in both slots.
constexpr int kJohnSlot = 1, kJaneSlot = 2;

// Waits for the text and, if it does not come, records a failure with the screen as it stands.
// That failure alone does not stop anything, so callers that cannot go on wrap the call in
// ASSERT_TRUE.
bool expect(ScriptedCaller& c, std::string_view text) {
  if (c.waitForText(text)) return true;
  ADD_FAILURE() << "never saw \"" << text << "\"; the screen:\n" << c.screenText();
  return false;
}

class MoneyAndSociety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::makeTempDir("vt4471-society");
    ASSERT_TRUE(testing::makeUniverse(dir, 11));
    testing::installLocalNode(dir);
  }
  void TearDown() override { testing::removeTree(dir); }

  // Reads the file again at each call, so it gives what the last visit left on disk.
  PlayerTable players() {
    std::string bytes = testing::readFileBytes(dir + "/Player.dta");
    PlayerTable t{};
    decodePlayerTable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t);
    return t;
  }
  // Reads the whole table, lets the caller change it and writes all slots back. Anything a running
  // program saved in between would be overwritten, so it belongs between visits.
  void changePlayers(const std::function<void(PlayerTable&)>& change) {
    PlayerTable t = players();
    change(t);
    std::string bytes(kPlayerFileSize, '\0');
    encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
    FILE* f = std::fopen((dir + "/Player.dta").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ObjectRecord ship(int32_t no) {
    std::string bytes = testing::readFileBytes(dir + "/Ship.dta");
    ObjectRecord r;
    // Records count from 1 and lie end to end: ship 3 begins at 2 * kSize. A number past the end
    // of the file gives a default record instead of a read beyond the bytes.
    std::size_t at = static_cast<std::size_t>(no - 1) * ObjectRecord::kSize;
    if (at + ObjectRecord::kSize <= bytes.size()) r = decodeObjectRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
    return r;
  }
  AllianceRecord alliance(int n) {
    std::string bytes = testing::readFileBytes(dir + "/Vt4471.Aly");
    AllianceRecord r;
    std::size_t at = static_cast<std::size_t>(n - 1) * AllianceRecord::kSize;
    if (at + AllianceRecord::kSize <= bytes.size()) decodeAlliance(reinterpret_cast<const uint8_t*>(bytes.data()) + at, &r);
    return r;
  }
  ShipyardList shipyardList() {
    std::string bytes = testing::readFileBytes(dir + "/Pllist.Dta");
    ShipyardList list{};
    // A file that is too short leaves the list zeroed.
    if (bytes.size() >= static_cast<std::size_t>(kShipyardFileSize))
      decodeShipyardList(reinterpret_cast<const uint8_t*>(bytes.data()), &list);
    return list;
  }
  // The money of a player: his account plus the credits on board his ship.
  double money(int slot) {
    // Moving credits between account and ship leaves this sum as it is; the alliance treasury is
    // not in it and has to be added by the test.
    PlayerRecord p = players()[slot];
    return p.Credits + ship(p.ShipNo).item(ItemKind::Credits);
  }

  // Starts a visit and answers the login up to the program's first screen of its own.
  void arrive(ScriptedCaller& c, const std::vector<std::string>& args, const char* program = nullptr) {
    if (program) c.useProgram(program);
    c.start(dir, args);
    ASSERT_TRUE(expect(c, "Would You Like to Use ANSI SOUND??"));
    c.type("n");
  }
  void leaveGame(ScriptedCaller& c) {
    c.type("Q");
    ASSERT_TRUE(expect(c, "Returning to"));
    // Waiting for the exit means that the files are read only after the program has ended.
    EXPECT_EQ(c.waitForExit(), 0);
  }
  void newPlayer(const std::vector<std::string>& args) {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    c.start(dir, args);
    ASSERT_TRUE(testing::newPlayerQuits(c));
    ASSERT_EQ(c.waitForExit(), 0);
  }
  // The captain aboard, in the communications menu.
  void toCommunications(ScriptedCaller& c) {
    c.type("B");
    ASSERT_TRUE(expect(c, "<Navigation>"));
    c.type("M");
    ASSERT_TRUE(expect(c, "<Communications>"));
  }
  void leaveShip(ScriptedCaller& c) {
    // The first X goes back from communications to navigation and the second asks to leave the
    // ship, so this has to start in the communications menu.
    c.type("X");
    ASSERT_TRUE(expect(c, "<Navigation>"));
    c.type("X");
    ASSERT_TRUE(expect(c, "Do You Want Exit Your Ship ??"));
    c.type("Y");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
  }
  // Sends a private message from the communications menu.
  void sendPrivate(ScriptedCaller& c, const std::string& to, const std::string& alias, const std::string& text) {
    // The name typed may be a part, and alias is the full name the game then offers: "smi" brings
    // up John Smith.
    c.type("S");
    ASSERT_TRUE(expect(c, "Send Message To ? (Full or Partial Name)."));
    c.type(to + "\r");
    ASSERT_TRUE(expect(c, alias + "  ? "));
    c.type("y");
    ASSERT_TRUE(expect(c, "Enter Your Message.."));
    c.type(text + "\r");
    ASSERT_TRUE(expect(c, "Message Sent.."));
  }
  // The messages shown at the first visit of a day.
  std::string firstVisitMessages(const std::vector<std::string>& args, int slot) {
    // An old date makes the coming visit count as the first of the day, though this captain has
    // already played today.
    changePlayers([&](PlayerTable& t) { t[slot].LastPlayed = "01/01/26"; });
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    arrive(c, args);
    // The first visit of a day pays out first and waits for a key.
    EXPECT_TRUE(testing::pastFinesTo(c, "Credits Doing Odd Jobs.")) << c.screenText();
    c.type(" ");
    if (!c.waitFor([](const testing::VtermScreen& s) {
          return s.text().find("End Of Messages.") != std::string::npos ||
                 s.text().find("No Messages Received.") != std::string::npos;
        })) {
      ADD_FAILURE() << c.screenText();
      return {};
    }
    // The text is taken before the next key, which moves the game on to the daily log.
    std::string seen = c.screenText();
    c.type(" ");
    EXPECT_TRUE(expect(c, "Vantra Daily Log...."));
    c.type("\r");
    EXPECT_TRUE(testing::toMainMenu(c));
    leaveGame(c);
    return seen;
  }

  // Puts the two ships on either side of a planet, each facing it, and returns the planet's record.
  int facePlanet() {
    std::string map = testing::readFileBytes(dir + "/Galaxy.dta");
    // A cell takes 5 bytes, a sector 48 cells and a galaxy 50 sectors, all counted from 1: galaxy
    // 2, sector 1, cell 1 lies at 50 * 48 * 5 = 12000. Within a cell come the record number, low
    // byte first, then the kind at byte 2 and the owner at byte 4.
    auto at = [](int g, int s, int c) { return ((static_cast<std::size_t>(g - 1) * 50 + (s - 1)) * 48 + (c - 1)) * 5; };
    auto kindAt = [&](int g, int s, int c) { return static_cast<uint8_t>(map[at(g, s, c) + 2]); };
    const PlayerTable t = players();
    const int32_t ships[2] = {t[kJohnSlot].ShipNo, t[kJaneSlot].ShipNo};
    for (std::size_t i = 0; i + 5 <= map.size(); i += 5) {
      int recordNo = static_cast<uint8_t>(map[i]) | (static_cast<uint8_t>(map[i + 1]) << 8);
      // Both ships leave their old cells before the search; otherwise each would stand on the map
      // twice, and its old sector would not count as quiet.
      if (map[i + 2] == 1 && (recordNo == ships[0] || recordNo == ships[1])) map.replace(i, 5, std::string(5, '\0'));
    }
    // A hunter in the sector would close in and turn the ship away from the planet: only a sector
    // without other ships, mines or seekers keeps the scene still.
    auto quiet = [&](int g, int s) {
      for (int c = 1; c <= 48; ++c) {
        if (at(g, s, c) + 5 > map.size()) return false;
        const uint8_t k = kindAt(g, s, c);
        if (k == 1 || k == 5 || k == 7) return false;
      }
      return true;
    };
    for (int g = 1; g <= 100; ++g)
      for (int s = 1; s <= 50; ++s)
        for (int c = 2; c <= 47 && quiet(g, s); ++c) {
          // A sector is laid out in rows of 12. Cells 12 and 13 are neighbours by number, but 12
          // ends a row and 13 starts the next, so cells at either edge are passed over.
          if ((c - 1) % 12 == 0 || (c - 1) % 12 == 11) continue;  // both neighbours in the same row
          if (at(g, s, c + 1) + 5 > map.size()) return 0;
          // Kind 4 is a planet and 0 an empty cell; both sides have to be free for the ships.
          if (kindAt(g, s, c) != 4 || kindAt(g, s, c - 1) != 0 || kindAt(g, s, c + 1) != 0) continue;
          const int planet = static_cast<uint8_t>(map[at(g, s, c)]) | (static_cast<uint8_t>(map[at(g, s, c) + 1]) << 8);
          auto put = [&](int cell, int32_t shipNo, int owner) {
            std::size_t o = at(g, s, cell);
            map[o] = static_cast<char>(shipNo & 0xff);
            map[o + 1] = static_cast<char>((shipNo >> 8) & 0xff);
            map[o + 2] = 1;
            map[o + 3] = 0;
            map[o + 4] = static_cast<char>(owner);
          };
          // John stands before the planet and heads to 6, right on the number pad; Jane stands
          // behind it and heads to 4, left.
          put(c - 1, ships[0], kJohnSlot);
          put(c + 1, ships[1], kJaneSlot);
          FILE* f = std::fopen((dir + "/Galaxy.dta").c_str(), "wb");
          std::fwrite(map.data(), 1, map.size(), f);
          std::fclose(f);
          // The player records must name the same galaxy and sector as the map, or the captains
          // would not be where their ships are.
          changePlayers([&](PlayerTable& p) {
            p[kJohnSlot].Galaxy = g;
            p[kJohnSlot].Sector = static_cast<int8_t>(s);
            p[kJohnSlot].Heading = '6';
            p[kJaneSlot].Galaxy = g;
            p[kJaneSlot].Sector = static_cast<int8_t>(s);
            p[kJaneSlot].Heading = '4';
          });
          // The record number is the result; 0 is left to mean that no place was found.
          return planet;
        }
    return 0;
  }

  std::string dir;
};

TEST_F(MoneyAndSociety, TwoCaptainsTradeJoinAnAllianceAndWriteToEachOther) {
  newPlayer(kJohn);
  newPlayer(kJane);
  ASSERT_EQ(trimRight(players()[kJohnSlot].UserName.str()), "John Smith");
  ASSERT_EQ(trimRight(players()[kJaneSlot].UserName.str()), "Jane Doe");
  changePlayers([](PlayerTable& t) { t[kJohnSlot].Credits = 4000000; });
  const int32_t johnShip = players()[kJohnSlot].ShipNo;
  const uint16_t onBoardBefore = ship(johnShip).item(ItemKind::Credits);

  // ---- The shipyard and the exchange, in the game's own main menu ----
  {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    arrive(c, kJohn);
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("G");
    ASSERT_TRUE(expect(c, "Welcome to the Galactic ShipYard."));
    ASSERT_TRUE(expect(c, "Buy Which Item ## ? [Enter=Quit]"));
    ASSERT_TRUE(c.sees("Galaxy Class Star Cruiser"));
    // An accessory in stock today.
    int accessory = 0;
    std::string screen = c.screenText();
    for (int n = 7; n <= 14 && accessory == 0; ++n) {
      std::size_t at = screen.find(intText(n, 2) + ".  ");
      std::size_t end = screen.find('\n', at);
      // A price on the line marks an item in stock. The npos test comes first because substr
      // throws when its start lies past the end.
      if (at != std::string::npos && screen.substr(at, end - at).find('$') != std::string::npos) accessory = n;
    }
    ASSERT_NE(accessory, 0) << screen;
    c.type("5\r");
    ASSERT_TRUE(expect(c, "SOLD !!"));
    c.type("\r");
    ASSERT_TRUE(expect(c, "Buy Which Item ## ?"));
    c.type(std::to_string(accessory) + "\r");
    ASSERT_TRUE(expect(c, "SOLD !!"));
    c.type("\r");
    ASSERT_TRUE(expect(c, "Buy Which Item ## ?"));
    c.type("\r");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("C");
    ASSERT_TRUE(expect(c, "Welcome to the Galactic Credits Exchange."));
    c.type("T");
    ASSERT_TRUE(expect(c, "Transfer TO Ship How Much? (M=Max)"));
    c.type("1000\r");
    ASSERT_TRUE(expect(c, "1,000 Credits Transferred."));
    // The notice has to vanish first, or the next wait for a transfer notice could be met by this
    // one.
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) { return !s.shows("Credits Transferred."); }));
    c.type("F");
    ASSERT_TRUE(expect(c, "Transfer FROM Ship How Much? (M=Max)"));
    c.type("400\r");
    ASSERT_TRUE(expect(c, "400 Credits Transferred."));
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) { return !s.shows("Credits Transferred."); }));
    c.type("X");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    bool fined = c.transcript().find("BUSTED") != std::string::npos;
    leaveGame(c);

    ObjectRecord s = ship(johnShip);
    EXPECT_EQ(s.Class, 5);
    EXPECT_EQ(s.Strength, 3000);
    EXPECT_EQ(s.item(ItemKind::Credits), onBoardBefore + 600);
    const ShipyardList list = shipyardList();
    // Menu numbers count from 1 and the list from 0, so item 5, the cruiser, is list[4].
    const double paid = list[4].Price + list[accessory - 1].Price;
    // Items 10 to 14 are single pieces, while 7 to 9 come in bulk. The offset of 9 turns a menu
    // number into an item index: 7 becomes 16 and 14 becomes 23.
    if (accessory >= 10) EXPECT_EQ(s.Items[accessory + 9], 1);
    else EXPECT_GE(s.Items[accessory + 9], 990);
    // A fine takes an amount the test does not know, so the exact balance is checked only without
    // one.
    if (!fined) {
      EXPECT_DOUBLE_EQ(players()[kJohnSlot].Credits, 4000000 - paid - 600);
    }
  }

  // ---- The alliance: formed on one node, joined on another while the first is still there ----
  // A new day's stock: the shipyard display above may have sold out the line whose flag opens joining.
  {
    ShipyardList list = shipyardList();
    for (ShipyardLine& line : list) line.Available = 1;
    std::string bytes(kShipyardFileSize, '\0');
    encodeShipyardList(list, reinterpret_cast<uint8_t*>(bytes.data()));
    FILE* f = std::fopen((dir + "/Pllist.Dta").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const std::string allianceDoor = std::string(VT_BUILD_DIR) + "/drivers/alliance_door";
  {
    // John stays in the menu until Jane has left, so she joins while his program is still running.
    ScriptedCaller john(ScriptedCaller::Line::StdioPty);
    arrive(john, kJohn, allianceDoor.c_str());
    ASSERT_TRUE(expect(john, "<Alliances>"));
    john.type("C");
    ASSERT_TRUE(expect(john, "Alliance #1 Has Been Formed."));
    john.type("star traders\r");
    ASSERT_TRUE(expect(john, "What Password do You Want ? [8 chars] >"));
    john.type("secret\r");
    // The prompt must be gone before the transcript is searched, so that an echo of the password
    // would already be in it.
    ASSERT_TRUE(john.waitFor([](const testing::VtermScreen& s) { return !s.shows("What Password"); }));
    EXPECT_EQ(john.transcript().find("secret"), std::string::npos) << "the password was shown";

    ScriptedCaller jane(ScriptedCaller::Line::StdioPty);
    arrive(jane, kJane, allianceDoor.c_str());
    ASSERT_TRUE(expect(jane, "<Alliances>"));
    jane.type("J");
    ASSERT_TRUE(expect(jane, "Join Alliance"));
    ASSERT_TRUE(expect(jane, "Star Traders ?"));
    jane.type("y");
    ASSERT_TRUE(expect(jane, "Enter Alliance Password ?"));
    // John typed it in small letters, so this also shows that case does not matter.
    jane.type("SECRET\r");
    ASSERT_TRUE(expect(jane, "You Are now A Member of Star Traders"));
    EXPECT_EQ(jane.transcript().find("SECRET"), std::string::npos) << "the password was shown";
    jane.type("X");
    EXPECT_EQ(jane.waitForExit(), 0);
    john.type("X");
    EXPECT_EQ(john.waitForExit(), 0);
  }
  AllianceRecord a = alliance(1);
  EXPECT_EQ(a.Dissolved, 0);
  EXPECT_EQ(trimRight(a.Name.str()), "Star Traders");
  EXPECT_EQ(a.Chief, kJohnSlot);
  // Stored with a leading capital and filled with blanks to 8 characters: six letters and two
  // blanks.
  EXPECT_EQ(a.Password.str(), "Secret  ");
  EXPECT_EQ(players()[kJohnSlot].Alliance, 1);
  EXPECT_EQ(players()[kJaneSlot].Alliance, 1);
  EXPECT_EQ(ship(players()[kJaneSlot].ShipNo).Alliance, 1);

  // ---- The treasury, and the messages ----
  const int planet = facePlanet();
  ASSERT_NE(planet, 0) << "no planet with room on both sides";
  // Ship, account and treasury together: the transfers below only move money among them, so the
  // sum must come out the same unless a fine is taken.
  const double before = money(kJohnSlot) + alliance(1).Treasury;
  {
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    arrive(c, kJohn);
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    c.type("C");
    ASSERT_TRUE(expect(c, "Your Alliance Account Contains"));
    c.type("D");
    ASSERT_TRUE(expect(c, "Transfer TO Alliance Account How Much? (M=Max)"));
    c.type("2500\r");
    ASSERT_TRUE(expect(c, "2,500 Credits Transferred."));
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) { return !s.shows("Credits Transferred."); }));
    c.type("W");
    ASSERT_TRUE(expect(c, "Transfer FROM Alliance Account How Much? (M=Max) [0 - 2500]"));
    c.type("500\r");
    ASSERT_TRUE(expect(c, "500 Credits Transferred."));
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) { return !s.shows("Credits Transferred."); }));
    c.type("X");
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();

    toCommunications(c);
    sendPrivate(c, "jane", "Jane Doe", "Welcome aboard, partner");
    c.type("G");
    ASSERT_TRUE(expect(c, "Enter Your General Announcement.."));
    c.type("Traders meet at dawn\r");
    ASSERT_TRUE(c.waitFor([](const testing::VtermScreen& s) { return s.shows("Message Sent.."); }));
    // This message is left at the planet John faces, so it depends on the scene that facePlanet
    // set.
    c.type("L");
    ASSERT_TRUE(expect(c, "Enter Your Message.."));
    c.type("Meet me here at noon\r");
    ASSERT_TRUE(expect(c, "Message Sent.."));
    leaveShip(c);
    leaveGame(c);
    // The tax inspector may come at any pass through the main menu, the last one too.
    const bool fined = c.transcript().find("BUSTED") != std::string::npos;
    // 2,500 paid in less 500 taken out.
    EXPECT_DOUBLE_EQ(alliance(1).Treasury, 2000);
    if (!fined) {
      EXPECT_DOUBLE_EQ(money(kJohnSlot) + alliance(1).Treasury, before);
    }
  }
  std::string msg = testing::readFileBytes(dir + "/Player.Msg");
  // A line holds the receiver's slot, the date, the sender's slot and the text: 2 is Jane and 1 is
  // John. Receiver 0 marks an announcement to all.
  EXPECT_NE(msg.find("2 " + dateText() + " 1 Welcome aboard, partner"), std::string::npos) << msg;
  EXPECT_NE(msg.find("0 " + dateText() + " 1 Traders meet at dawn"), std::string::npos) << msg;

  const std::string atPlanet = testing::readFileBytes(dir + "/Planet.Msg");
  EXPECT_NE(atPlanet.find(std::to_string(planet) + " " + dateText() + " 0 1 Meet me here at noon"), std::string::npos)
      << "planet " << planet << "; Planet.Msg:\n" << atPlanet << "\nPlayer.Msg:\n" << msg;

  std::string janeSaw = firstVisitMessages(kJane, kJaneSlot);
  EXPECT_NE(janeSaw.find("John Smith Sent YOU this PRIVATE Message on"), std::string::npos) << janeSaw;
  EXPECT_NE(janeSaw.find("Welcome aboard, partner"), std::string::npos);
  EXPECT_NE(janeSaw.find("John Smith Posted this Universal Message on"), std::string::npos);
  EXPECT_NE(janeSaw.find("Traders meet at dawn"), std::string::npos);
  {
    // Jane's ship faces the same planet from the other side, which lets her read what John left
    // there.
    ScriptedCaller c(ScriptedCaller::Line::StdioPty);
    arrive(c, kJane);
    ASSERT_TRUE(testing::toMainMenu(c)) << c.screenText();
    toCommunications(c);
    c.type("R");
    ASSERT_TRUE(expect(c, "Incoming Transmission.."));
    EXPECT_TRUE(expect(c, "Meet me here at noon"));
    sendPrivate(c, "smi", "John Smith", "Thanks, chief");
    leaveShip(c);
    leaveGame(c);
  }
  std::string johnSaw = firstVisitMessages(kJohn, kJohnSlot);
  EXPECT_NE(johnSaw.find("Jane Doe Sent YOU this PRIVATE Message on"), std::string::npos) << johnSaw;
  EXPECT_NE(johnSaw.find("Thanks, chief"), std::string::npos);
  // Read again, because msg still holds the file as it was before both captains were shown their
  // messages.
  msg = testing::readFileBytes(dir + "/Player.Msg");
  EXPECT_EQ(msg.find("Welcome aboard"), std::string::npos) << "a private message shown stays in the file";
  EXPECT_EQ(msg.find("Thanks, chief"), std::string::npos);
  EXPECT_NE(msg.find("Traders meet at dawn"), std::string::npos) << "the announcement stays for five days";
}

}  // namespace
}  // namespace vt
