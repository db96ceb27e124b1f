// The communications menu: where it hands over, messages to players and at objects, and the hailing
// frequencies.
#include "economy/communications_menu.h"

#include "money_fixture.h"
#include "store/player_messages.h"

namespace vt {
namespace {

class Communications : public MoneyFixture {
 protected:
  // The return value is the key of the menu to open next, and the screen text is copied out only
  // when a test asks for it.
  uint8_t run(const std::string& keys, std::string* seen = nullptr) {
    f.callerTypes(keys, 100, 300);
    uint8_t next = communicationsMenu(f.ctx);
    std::string out = f.callerReads();
    if (seen) *seen = out;
    return next;
  }
  // Stands in for a scan that put an object on the viewer. The kind is set both in the store and
  // in the view.
  void onScreen(ObjectKind kind, int32_t recordNo) {
    StoreState& st = storeState();
    st.objectKind = kind;
    // Devices and other objects have separate working records, so the number must go into the one
    // that fits the kind.
    if (isDeviceRecordKind(kind)) st.device.RecordNo = recordNo;
    else st.object.RecordNo = recordNo;
    shipView().viewed.onScreen = true;
    shipView().viewed.kind = kind;
  }
};

TEST_F(Communications, TheMenuHandsOverToTheOtherShipMenus) {
  struct Case {
    const char* keys;
    // A small letter comes back as its capital, and both X and B lead to N.
    uint8_t next;
  } cases[] = {{"C", 'C'}, {"t", 'T'}, {"W", 'W'}, {"X", 'N'}, {"B", 'N'}};
  for (const Case& c : cases) EXPECT_EQ(run(c.keys), c.next) << c.keys;
  // Nothing is typed this time; a lost caller gets the same answer as X.
  f.waiter.after(500, [this] { f.callerHangsUp(); });
  EXPECT_EQ(communicationsMenu(f.ctx), 'N');
}

TEST_F(Communications, MessagesGoToAPlayerFoundByPartNameAndToEveryone) {
  std::string seen;
  // S takes part of a name, a y for the player found and then the text, while G asks for the text
  // alone.
  run("Sbrav\ryHello there\rGHear ye\rX", &seen);
  EXPECT_NE(seen.find("Bravo  ? "), std::string::npos);
  EXPECT_NE(seen.find("Message Sent.."), std::string::npos);
  MessageBuffer b;
  collectPlayerMessages(2, b);
  // The personal message comes first and the one to everyone second, in the order they were sent.
  EXPECT_EQ(b[0].Sender, 1);
  EXPECT_EQ(b[0].Universal, 0);
  EXPECT_NE(b[0].Text.str().find("Hello there"), std::string::npos);
  EXPECT_EQ(b[1].Universal, 1);
  EXPECT_NE(b[1].Text.str().find("Hear ye"), std::string::npos);
}

TEST_F(Communications, MessagesAreLeftAndReadOnlyAtObjectsThatCarryThem) {
  std::string seen;
  onScreen(ObjectKind::Mine, 4);
  // L is refused before it asks for any text, so the R that follows is already the next command.
  run("LRX", &seen);
  EXPECT_NE(seen.find("Unable to Leave Messages Here."), std::string::npos);
  EXPECT_NE(seen.find("No Messages Here."), std::string::npos);
  EXPECT_FALSE(f.env.exists("Mine.Msg"));

  onScreen(ObjectKind::Probe, 4);
  // R comes first to show that the probe has no message yet.
  run("RLwatch out\rX", &seen);
  EXPECT_NE(seen.find("Transmission Not Found."), std::string::npos);
  MessageBuffer b;
  // Object messages are looked up by kind and record number together.
  collectObjectMessages(toInt(ObjectKind::Probe), 4, b);
  EXPECT_EQ(b[0].Text.str(), "watch out");
  run("RX", &seen);
  EXPECT_NE(seen.find("Incoming Transmission.."), std::string::npos);
}

TEST_F(Communications, HailingFrequenciesOpenAndClose) {
  std::string seen;
  run("OX", &seen);
  EXPECT_TRUE(shipLinks().hailingOpen);
  EXPECT_NE(seen.find("Hailing Frequencies OPENED."), std::string::npos);
  EXPECT_EQ(seen.find("Transmission"), std::string::npos);  // nothing on screen: only the notice
  run("QX", &seen);
  EXPECT_FALSE(shipLinks().hailingOpen);
  EXPECT_NE(seen.find("Hailing Frequencies CLOSED."), std::string::npos);
}

}  // namespace
}  // namespace vt
