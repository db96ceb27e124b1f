// The news, hall of fame, message and alliance operations in their game form: on the visit's screens,
// with the run's player table, the galaxy names and the game tables.
#include <string>

#include "door/text_format.h"
#include "store/alliance_file.h"
#include "store/galaxy_map.h"
#include "store/game_tables.h"
#include "store/hall_of_fame.h"
#include "store/news.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/store_state.h"

namespace vt {

namespace {
// Copies every slot, not just the first playerCount; the functions that take the list skip entries
// whose PlayerNo is not positive. It reflects this node's table in memory, which is why today's
// claims on disk are consulted as well.
std::vector<SlotAlliance> slotAlliances() {
  std::vector<SlotAlliance> slots;
  const PlayerTable& table = storeState().players;
  for (int n = 1; n <= kPlayerSlots; ++n) slots.push_back({table[n].PlayerNo, table[n].Alliance});
  return slots;
}
}  // namespace

// Kinds and items outside their tables give an empty text, or colour 15, so a bad number in a news
// entry never reaches the table lookups. The alliance lookup reads through the shared alliance
// buffer and replaces its contents.
NewsNames gameNewsNames() {
  NewsNames names;
  names.owner = [](int code) { return ownerName(code); };
  names.galaxy = [](int g) { return galaxyName(g); };
  names.kind = [](int k) {
    return k >= 1 && k <= 8 ? std::string(kindName(static_cast<ObjectKind>(k))) : std::string();
  };
  names.item = [](int i) { return i >= 1 && i <= kItemCount ? std::string(itemName(i)) : std::string(); };
  names.itemColour = [](int i) { return i >= 1 && i <= kItemCount ? static_cast<int>(itemColour(i)) : 15; };
  names.alliance = [](int a) { return allianceName(a); };
  names.hallOfFame = [](int entry) { return hallOfFameEntry(entry); };
  return names;
}

void showNews(int days, DoorContext& ctx) {
  DoorScreenPort screen(ctx);
  showNewsOn(days, gameNewsNames(), screen);
}

int16_t addToHallOfFame(PlayerRecord& player) {
  // This changes the caller's player record, not just the entry: Credits becomes the combined
  // worth. Calling it twice for a member would feed the already adjusted amount in again.
  if (player.Alliance > 0) player.Credits = hallOfFameWorth(player.Credits, allianceTreasury(player.Alliance));
  return appendHallOfFame(player.UserName.str(), player.Alias.str(), player.Credits);
}

// Only a forecast, since nothing is reserved; claimAllianceNo may return another number if a node
// claims one in between.
uint8_t nextAllianceNo() { return nextAllianceNoAmong(slotAlliances(), alliancesClaimedToday()); }
bool isAllianceInUse(int n) { return isAllianceInUseAmong(n, slotAlliances()); }
// The slots are gathered before the file is locked, but today's claims are read under the lock, so
// a number just claimed by another node is still passed over.
uint8_t claimAllianceNo(uint8_t chief) { return claimAllianceNoAmong(chief, slotAlliances()); }

std::vector<PlayerName> gamePlayerNames() {
  std::vector<PlayerName> names;
  const StoreState& st = storeState();
  // The second bound keeps the index inside the table even if playerCount is larger than the
  // number of slots.
  for (int n = 1; n <= st.playerCount && n <= kPlayerSlots; ++n)
    names.push_back({n, st.players[n].UserName.str(), st.players[n].Alias.str()});
  return names;
}

std::string gamePlayerAlias(int playerNo) {
  if (playerNo < 1 || playerNo > kPlayerSlots) return {};
  return trimRight(storeState().players[playerNo].Alias.str());
}

int findPlayerByPartialName(std::string_view name, int ownSlot, int screenLine, DoorContext& ctx) {
  DoorScreenPort screen(ctx);
  MessageScene scene;
  scene.ownSlot = ownSlot;
  scene.promptRow = screenLine;
  return findPlayerByPartialNameIn(name, scene, gamePlayerNames(), screen);
}

void sendMessage(bool fromHolding, const MessageScene& scene, DoorContext& ctx) {
  DoorScreenPort screen(ctx);
  sendMessageOn(fromHolding, scene, gamePlayerNames(), screen);
}

void sendAnnouncement(int senderNo, DoorContext& ctx) {
  DoorScreenPort screen(ctx);
  sendAnnouncementOn(senderNo, screen);
}

void showPlayerMessages(int playerNo, DoorContext& ctx) {
  DoorScreenPort screen(ctx);
  // gamePlayerAlias is handed over as the name lookup; it answers with an empty text for numbers
  // outside the slots.
  showPlayerMessagesOn(playerNo, gamePlayerAlias, screen);
}

void showObjectMessages(bool quiet, DoorContext& ctx) {
  const StoreState& st = storeState();
  int kind = toInt(st.objectKind);
  // The current kind decides which of the two loaded records supplies the number, so objectKind
  // and the matching record must be set before this call, or another object's messages would be
  // shown.
  long recordNo = isDeviceRecordKind(st.objectKind) ? st.device.RecordNo : st.object.RecordNo;
  DoorScreenPort screen(ctx);
  showObjectMessagesOn(kind, recordNo, quiet, screen);
}

}  // namespace vt
