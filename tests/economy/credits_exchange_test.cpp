// The credits exchange: ship, account and alliance treasury, with the limits of each, and every
// transfer on disk as soon as it is made.
#include "economy/credits_exchange.h"

#include "money_fixture.h"

namespace vt {
namespace {

// The helpers return references to the live state, so tests both set up and check the amounts
// through them.
class CreditsExchange : public MoneyFixture {
 protected:
  uint16_t& onBoard() { return storeState().ship.item(ItemKind::Credits); }
  double& account() { return storeState().player.Credits; }
};

TEST_F(CreditsExchange, ShipAndAccountTradePlacesAndBothReachTheFiles) {
  // The ship has room for 64,000 - 10,000 = 54,000. The request for 99,999 is cut to that, which
  // leaves 70,000 - 54,000 = 16,000 in the account.
  setAccount(70000);
  onBoard() = 10000;
  EXPECT_DOUBLE_EQ(maxToShip(), 54000);  // the ship holds 64,000
  ExchangeResult r = toShip(99999);
  EXPECT_DOUBLE_EQ(r.moved, 54000);
  EXPECT_EQ(onBoard(), 64000);
  EXPECT_DOUBLE_EQ(account(), 16000);
  EXPECT_EQ(shipOnDisk().item(ItemKind::Credits), 64000);
  EXPECT_DOUBLE_EQ(playerOnDisk(1).Credits, 16000);

  // The fraction is dropped: 1000.4 moves 1000, so the ship keeps 63,000 and the account rises to
  // 17,000.
  r = fromShip(1000.4);
  EXPECT_DOUBLE_EQ(r.moved, 1000);
  EXPECT_EQ(onBoard(), 63000);
  EXPECT_DOUBLE_EQ(account(), 17000);
  EXPECT_EQ(shipOnDisk().item(ItemKind::Credits), 63000);
  EXPECT_DOUBLE_EQ(playerOnDisk(1).Credits, 17000);

  // The save at the end of the visit neither repeats nor undoes what is already in the file.
  EXPECT_DOUBLE_EQ(storeState().playersBase[1].Credits, 17000);
}

TEST_F(CreditsExchange, NothingMovesAtZeroOrWhenTheAccountIsFull) {
  onBoard() = 500;
  // There is room for 100 but 500 is offered. The transfer is refused whole instead of being cut
  // to fit.
  setAccount(kAccountLimit - 100);
  ExchangeResult r = fromShip(500);
  EXPECT_EQ(r.moved, 0);
  EXPECT_FALSE(r.refusal.empty());
  EXPECT_EQ(onBoard(), 500) << "credits taken off the ship that the account refused";
  EXPECT_DOUBLE_EQ(account(), kAccountLimit - 100);
  EXPECT_EQ(fromShip(0).moved, 0);
  setAccount(-50);  // fined below zero
  // A negative balance must count as nothing to move and not as a negative limit.
  EXPECT_DOUBLE_EQ(maxToShip(), 0);
  EXPECT_EQ(toShip(10).moved, 0);
  EXPECT_EQ(onBoard(), 500);
}

TEST_F(CreditsExchange, ADepositKeepsTheAllianceAndAWithdrawalTakesOnlyWhatIsThere) {
  formAlliance(1, 0, {1, 2});
  AllianceRecord before = allianceOnDisk(1);
  ExchangeResult r = depositToAlliance(1000);
  EXPECT_DOUBLE_EQ(r.moved, 1000);
  AllianceRecord after = allianceOnDisk(1);
  EXPECT_DOUBLE_EQ(after.Treasury, 1000);
  EXPECT_EQ(after.Chief, before.Chief);
  EXPECT_EQ(after.Name, before.Name);
  EXPECT_EQ(after.Password, before.Password);
  EXPECT_EQ(after.Created, before.Created);
  EXPECT_DOUBLE_EQ(account(), 9000);
  EXPECT_DOUBLE_EQ(playerOnDisk(1).Credits, 9000);

  // Another node withdrew 700 since this screen showed 1,000.
  AllianceRecord theirs = allianceOnDisk(1);
  // Only the treasury is meant to differ; the chief and the record just read are passed along.
  writeAlliance(1, theirs.Chief, 300, "", "", "", theirs);
  // The limit comes from the file and not from the amount asked for: 300 of the 1,000 are moved,
  // and the account goes from 9,000 to 9,300.
  r = withdrawFromAlliance(1000);
  EXPECT_DOUBLE_EQ(r.moved, 300);
  EXPECT_DOUBLE_EQ(allianceOnDisk(1).Treasury, 0);
  EXPECT_DOUBLE_EQ(account(), 9300);
  r = withdrawFromAlliance(1);
  EXPECT_EQ(r.moved, 0);
  EXPECT_EQ(r.refusal, "The Alliance Account Is Empty.");
  EXPECT_DOUBLE_EQ(account(), 9300);
}

TEST_F(CreditsExchange, AMemberRemovedOnAnotherNodeCanNoLongerMoveMoney) {
  formAlliance(1, 5000, {1, 2});
  // The table is a copy, so the removal goes to the file alone while this node's memory still
  // shows him as a member.
  PlayerTable t = storeState().players;
  t[1].Alliance = 0;  // the chief's node removed him meanwhile
  std::string bytes(kPlayerFileSize, '\0');
  encodePlayerTable(t, reinterpret_cast<uint8_t*>(bytes.data()));
  f.env.writeFile("Player.dta", bytes);
  ExchangeResult r = withdrawFromAlliance(5000);
  EXPECT_EQ(r.moved, 0);
  EXPECT_EQ(r.refusal, "You Are No Longer a Member of That Alliance.");
  EXPECT_DOUBLE_EQ(allianceOnDisk(1).Treasury, 5000);
  EXPECT_DOUBLE_EQ(account(), 10000);
  // The refusal also brings the working copy into line with the file.
  EXPECT_EQ(storeState().player.Alliance, 0);
}

TEST_F(CreditsExchange, TheScreenOffersTheAllianceOnlyToAMemberAndMovesWhatIsTyped) {
  formAlliance(1, 2500, {1});
  onBoard() = 100;
  // T moves 250 to the ship, D with M deposits the maximum, and W with a bare Enter withdraws
  // nothing.
  f.callerTypes("T250\rDM\rW\rX", 100, 400);
  creditsExchange(f.ctx);
  std::string seen = f.callerReads();
  EXPECT_NE(seen.find("Welcome to the Galactic Credits Exchange."), std::string::npos);
  EXPECT_NE(seen.find("Your Alliance Account Contains \x1b[32m2,500"), std::string::npos);
  EXPECT_NE(seen.find("Transfer TO Ship How Much? (M=Max) [0 - 10000] "), std::string::npos);
  EXPECT_NE(seen.find("250 Credits Transferred."), std::string::npos);
  // The limit follows the first transfer: 10,000 - 250 = 9,750. Depositing all of it brings the
  // treasury from 2,500 to 12,250.
  EXPECT_NE(seen.find("Transfer TO Alliance Account How Much? (M=Max) [0 - 9750] "), std::string::npos);
  EXPECT_NE(seen.find("9,750 Credits Transferred."), std::string::npos);
  EXPECT_EQ(onBoard(), 350);
  EXPECT_DOUBLE_EQ(account(), 0);
  EXPECT_DOUBLE_EQ(allianceOnDisk(1).Treasury, 12250);
  EXPECT_DOUBLE_EQ(playerOnDisk(1).Credits, 0);
}

TEST_F(CreditsExchange, AHangUpWhileTypingAnAmountMovesNothing) {
  onBoard() = 100;
  // The amount has no Enter after it, so the hang-up finds it unfinished and the 99 must not be
  // taken as an answer.
  f.callerTypes("F99");
  f.waiter.after(2000, [this] { f.callerHangsUp(); });
  creditsExchange(f.ctx);
  EXPECT_EQ(onBoard(), 100);
  EXPECT_DOUBLE_EQ(account(), 10000);
  EXPECT_DOUBLE_EQ(playerOnDisk(1).Credits, 10000);
}

}  // namespace
}  // namespace vt
