// The alliances menu: forming, joining with the password, quitting, the chief's commands, and the
// stored form of what players type.
#include "economy/alliances_menu.h"

#include "money_fixture.h"
#include "store/news.h"

namespace vt {
namespace {

// Every test types a whole visit to the menu and then compares three places: the text the caller
// saw, the working copy in storeState(), and the records read back from disk. Memory and disk are
// checked separately because a change that reaches only one of them would be lost or undone later.
class Alliances : public MoneyFixture {
 protected:
  void SetUp() override {
    MoneyFixture::SetUp();
    // Joining depends on this line being available, and a wrong password sets it to 0, so each
    // test has to start with it open.
    shipyardLine(kAllianceJoinLine).Available = 1;
  }
  // The keys are queued before the menu starts, so the string must carry the visit through to the
  // closing X, or the test must arrange a hang-up.
  std::string run(const std::string& keys, int64_t gap = 300) {
    f.callerTypes(keys, 100, gap);
    alliancesMenu(f.ctx);
    return f.callerReads();
  }
  // Makes slot n the player at the keys.
  void become(int slot) {
    // The working player is put back into the table before the other slot is loaded. In the
    // opposite order his unsaved changes would be lost and the new player would be written over
    // the wrong slot. The ship is not exchanged; only its owner changes.
    StoreState& st = storeState();
    st.players[st.player.PlayerNo] = st.player;
    st.player = st.players[slot];
    st.ship.Owner = static_cast<OwnerCode>(slot);
  }
};

TEST(AllianceText, ControlsAndEscapeSequencesAreRemovedBeforeTheNameIsStored) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"star traders", "Star Traders"},
      {"\x1b[2Jevil\x1b[0;1;31m", "Evil"},
      {"[31mred[0m", "Red"},           // what is left when the line input drops the ESC
      {"bell\x07 ring", "Bell Ring"},
      {"[A] team", "[a] Team"},          // brackets that are no sequence stay
      {"", ""},
  };
  // The stored text is padded with blanks, so it is trimmed before the comparison.
  for (const Case& c : cases) EXPECT_EQ(trimRight(allianceText(c.typed)), c.stored) << c.typed;
  // Even a single letter yields the full 25 characters of the name field.
  EXPECT_EQ(allianceText("x").size(), 25u);
}

TEST_F(Alliances, CreatingNamesTheAllianceMakesTheCreatorChiefAndTellsTheNews) {
  // C starts the creation, the first Enter ends the name, the second ends the password, and X
  // leaves.
  std::string seen = run("Cstar traders\rsecret\rX");
  EXPECT_NE(seen.find("Alliance #1 Has Been Formed."), std::string::npos);
  EXPECT_EQ(seen.find("secret"), std::string::npos) << "the password was echoed";
  EXPECT_NE(seen.find("******"), std::string::npos);
  AllianceRecord r = allianceOnDisk(1);
  EXPECT_EQ(r.Dissolved, 0);
  EXPECT_EQ(r.Chief, 1);
  EXPECT_EQ(trimRight(r.Name.str()), "Star Traders");
  // Six letters and two blanks fill the eight-character field, with the first letter raised to a
  // capital.
  EXPECT_EQ(r.Password.str(), "Secret  ");
  EXPECT_EQ(r.Created.str(), dateText());
  EXPECT_EQ(storeState().player.Alliance, 1);
  EXPECT_EQ(playerOnDisk(1).Alliance, 1);
  EXPECT_EQ(storeState().ship.Alliance, 0);  // a creation leaves the ship as it is
  EXPECT_NE(f.env.readFile("Vt4471.Nws").find(" 12 "), std::string::npos);

  // A member already: refused.
  seen = run("CX");
  EXPECT_NE(seen.find("You Already Belong to an Alliance."), std::string::npos);
}

TEST_F(Alliances, AnEmptyNameFormsNothing) {
  std::string before = f.env.exists("Vt4471.Aly") ? f.env.readFile("Vt4471.Aly") : std::string();
  // Enter straight after C gives an empty name, so the menu is back for the X without asking for a
  // password.
  run("C\rX");
  EXPECT_EQ(storeState().player.Alliance, 0);
  EXPECT_EQ(playerOnDisk(1).Alliance, 0);
  EXPECT_EQ(allianceOnDisk(1).Dissolved, 1);
  // The number is free again for the next creation.
  run("Cnext\r\rX");
  EXPECT_EQ(storeState().player.Alliance, 1);
}

TEST_F(Alliances, ACallerGoneAtThePasswordFormsNothing) {
  // Nine keys at a gap of 300 are through by about 2500, so the hang-up at 4000 comes while the
  // password is still waiting for its Enter.
  f.callerTypes("Cname\rsec", 100, 300);
  f.waiter.after(4000, [this] { f.callerHangsUp(); });
  alliancesMenu(f.ctx);
  EXPECT_TRUE(f.ctx.hangUp);
  EXPECT_EQ(storeState().player.Alliance, 0);
  EXPECT_EQ(playerOnDisk(1).Alliance, 0);
  EXPECT_EQ(allianceOnDisk(1).Dissolved, 1);
}

TEST_F(Alliances, JoiningOffersAllianceWithMembersInTurnAndChecksThePassword) {
  formAlliance(2, 0, {2});
  formAlliance(5, 0, {3});
  AllianceRecord r = allianceOnDisk(5);
  // The record is rewritten with its own name so that the second offer can be told from the first
  // alliance's.
  writeAlliance(5, 3, 0, "Fifth", "", "", r);
  // "No" to 2, "No" to 5, then 2 again: yes, with the password in other capitals.
  std::string seen = run("JnnySECRET\rX");
  // Each search begins where the previous one matched, so the three offers must appear in the
  // order 2, 5, 2. The last match shows that the list starts over after its end.
  std::size_t first = seen.find("Join Alliance \x1b[33m#2");
  std::size_t second = seen.find("Join Alliance \x1b[33m#5", first);
  std::size_t third = seen.find("Join Alliance \x1b[33m#2", second);
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(third, std::string::npos);
  EXPECT_NE(seen.find("You Are now A Member of Star Traders"), std::string::npos);
  EXPECT_EQ(storeState().player.Alliance, 2);
  // Unlike a creation, joining marks the ship as well.
  EXPECT_EQ(storeState().ship.Alliance, 2);
  EXPECT_EQ(playerOnDisk(1).Alliance, 2);
  EXPECT_EQ(shipOnDisk().Alliance, 2);

  // Quitting clears both.
  seen = run("QX");
  EXPECT_NE(seen.find("You Are Out of There...."), std::string::npos);
  EXPECT_EQ(storeState().player.Alliance, 0);
  EXPECT_EQ(storeState().ship.Alliance, 0);
  EXPECT_EQ(playerOnDisk(1).Alliance, 0);
  EXPECT_EQ(allianceOnDisk(2).Dissolved, 0);  // the record stays
  seen = run("QX");
  EXPECT_NE(seen.find("You Can't Quit Because You are Not a Member."), std::string::npos);
}

TEST_F(Alliances, AWrongPasswordClosesJoiningForTheDay) {
  std::string seen = run("JX");
  EXPECT_NE(seen.find("There Are No Alliances Available to Join."), std::string::npos);
  formAlliance(3, 0, {2});
  seen = run("Jywrong\rJX");
  EXPECT_NE(seen.find("Wrong Password."), std::string::npos);
  EXPECT_EQ(storeState().player.Alliance, 0);
  EXPECT_EQ(shipyardLine(kAllianceJoinLine).Available, 0);
  // The search starts at the wrong-password notice, so only the refusal of the second J can
  // satisfy it.
  EXPECT_NE(seen.find("There Are No Alliances Available to Join.", seen.find("Wrong Password.")), std::string::npos);
}

TEST_F(Alliances, OnlyTheChiefRemovesMembersAndChangesThePassword) {
  storeState().players[3].Alias = "Outsider";
  formAlliance(1, 0, {1, 2});
  formAlliance(4, 0, {3});
  // Slot 2 is a member, not the chief.
  become(2);
  std::string seen = run("PX");
  EXPECT_NE(seen.find("You Are Not The Cheif Executive Officer.  Option Disallowed."), std::string::npos);
  become(1);
  // Each removal is R, part of a name with Enter, and y to confirm. Slot 3 belongs to alliance 4,
  // so the same keys that remove Bravo must leave him alone.
  seen = run("Rbrav\ry Routsider\ry Pnewpass\rX");
  EXPECT_NE(seen.find("Bravo is Gone."), std::string::npos);
  EXPECT_NE(seen.find("Outsider is NOT in Your Alliance."), std::string::npos);
  EXPECT_EQ(playerOnDisk(2).Alliance, 0);
  EXPECT_EQ(playerOnDisk(3).Alliance, 4);
  AllianceRecord r = allianceOnDisk(1);
  EXPECT_EQ(r.Password.str(), "Newpass ");
  // Changing the password rewrites the record, and the name has to survive that.
  EXPECT_EQ(trimRight(r.Name.str()), "Star Traders");
  EXPECT_EQ(seen.find("newpass"), std::string::npos);
}

}  // namespace
}  // namespace vt
