// Messages between players: private and universal ones in Player.Msg, shown at the first visit of a
// day, and messages left at objects in <Kind>.Msg, shown to whoever meets the object.
//
// Several nodes. Sending appends one line under the file's exclusive lock. Collecting a player's
// messages reads, consumes and rewrites Player.Msg in one step under the same lock (temporary file and
// rename), so a message another node sends meanwhile waits for the lock and lands in the new file.
// Message text is stored without control characters (a Ctrl-Z or a line end in it would cut the file
// or split the line) and shown only through printableText.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "door/door_context.h"
#include "platform/pstring.h"
#include "store/screen_port.h"

namespace vt {

struct MessageSlot {
  PString<78> Text;      // two blanks, the date and the message, cut to 78
  uint16_t Sender = 0;   // PlayerNo of the sender
  uint8_t Universal = 0; // 1 universal, 0 private
};
constexpr int kMessageSlots = 10;
using MessageBuffer = std::array<MessageSlot, kMessageSlots>;

// One line of Player.Msg.
struct PlayerMessage {
  long Recipient = 0;  // 0 = universal
  std::string Date;
  long Sender = 0;
  std::string Text;
};
std::string formatPlayerMessage(const PlayerMessage& m);
// False for a line that is not a message (it is then kept in the file as it is and never shown).
bool parsePlayerMessage(std::string_view line, PlayerMessage* m);

// One line of <Kind>.Msg.
struct ObjectMessage {
  long RecordNo = 0;
  std::string Date;
  long Sender = 0;
  std::string Text;
};
std::string formatObjectMessage(const ObjectMessage& m);
bool parseObjectMessage(std::string_view line, ObjectMessage* m);

// "Ship.Msg" ... "Seeker.Msg" for kinds 1..7; empty for other kinds.
std::string objectMessageFile(int kind);

void sendPlayerMessage(int sender, int recipient, std::string_view text);
void sendObjectMessage(int kind, long recordNo, int sender, std::string_view text);
void collectPlayerMessages(int playerNo, MessageBuffer& buffer);
void collectObjectMessages(int kind, long recordNo, MessageBuffer& buffer);

// The player slots the recipient search walks (slots 1 to count).
struct PlayerName {
  int Slot = 0;
  std::string UserName;
  std::string Alias;
};
std::vector<PlayerName> gamePlayerNames();
// Alias of a PlayerNo, trailing blanks removed.
std::string gamePlayerAlias(int playerNo);

// What the send command needs to know about the object on screen (kind 0: none).
struct MessageScene {
  int senderNo = 0;
  int ownSlot = 0;
  int promptRow = 23;
  int objectKind = 0;
  long objectRecordNo = 0;
};

int findPlayerByPartialNameIn(std::string_view name, const MessageScene& scene, const std::vector<PlayerName>& players,
                              ScreenPort& screen);
void sendMessageOn(bool fromHolding, const MessageScene& scene, const std::vector<PlayerName>& players,
                   ScreenPort& screen);
void sendAnnouncementOn(int senderNo, ScreenPort& screen);
void showPlayerMessagesOn(int playerNo, const std::function<std::string(int)>& aliasOf, ScreenPort& screen);
void showObjectMessagesOn(int kind, long recordNo, bool quiet, ScreenPort& screen);

// The game's forms, on the visit's screens and the run's player table.
int findPlayerByPartialName(std::string_view name, int ownSlot, int screenLine, DoorContext& ctx);
void sendMessage(bool fromHolding, const MessageScene& scene, DoorContext& ctx);
void sendAnnouncement(int senderNo, DoorContext& ctx);
void showPlayerMessages(int playerNo, DoorContext& ctx);
// The messages left at the object on screen (the current object or device).
void showObjectMessages(bool quiet, DoorContext& ctx);

}  // namespace vt
