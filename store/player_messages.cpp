/*
 * Turns messages into text lines and back, and runs the prompts and displays around them. A send
 * goes from typed text through printableText and a format function to one appended line. The
 * collect functions parse lines into a fixed buffer, where an empty Text marks an unused slot, and
 * the show functions print from it. Collecting player messages also rewrites their file without
 * what was consumed, while collecting object messages only reads. Recipient 0 stands for everyone
 * throughout.
 */
#include "store/player_messages.h"

#include <algorithm>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/game_tables.h"
#include "store/news.h"
#include "store/replaced_retry.h"
#include "store/safe_text.h"
#include "store/text_fields.h"

namespace vt {

namespace {
constexpr const char* kPlayerMessageFile = "Player.Msg";
constexpr int kKeptDays = 5;
constexpr std::size_t kTextRead = 78;
constexpr int kTypedLength = 75;
constexpr int kScrollStepMs = 100;

std::string firstChars(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

// After a number: one separator character, then the 8-character date.
bool readDate(std::string_view line, std::size_t* pos, std::string* date) {
  // One separator plus eight date characters must fit. With pos at 1, after a one-digit number,
  // the line needs at least 10 characters and pos moves to 10, the separator before the next
  // number. On failure neither pos nor date changes.
  if (*pos + 1 + 8 > line.size()) return false;
  *date = std::string(line.substr(*pos + 1, 8));
  *pos += 9;
  return true;
}

// One separator character, then the text up to 78 characters.
std::string readText(std::string_view line, std::size_t pos) {
  // A line that ends at its separator gives empty text, and the test also keeps substr from
  // throwing on a start past the end.
  if (pos + 1 >= line.size()) return {};
  return firstChars(line.substr(pos + 1), kTextRead);
}

void clearSlots(MessageBuffer& buffer) {
  for (auto& slot : buffer) slot = MessageSlot{};
}

int slotsFilled(const MessageBuffer& buffer) {
  return static_cast<int>(
      std::count_if(buffer.begin(), buffer.end(), [](const MessageSlot& s) { return !s.Text.empty(); }));
}
}  // namespace

std::string formatPlayerMessage(const PlayerMessage& m) {
  return std::to_string(m.Recipient) + " " + m.Date + " " + std::to_string(m.Sender) + " " + m.Text;
}

// The target is reset first, so after a false return it holds defaults plus whatever fields were
// read before the failure. Missing text is no failure.
bool parsePlayerMessage(std::string_view line, PlayerMessage* m) {
  *m = PlayerMessage{};
  std::size_t pos = 0;
  if (!readDecimal(line, &pos, &m->Recipient) || !readDate(line, &pos, &m->Date)) return false;
  if (!readDecimal(line, &pos, &m->Sender)) return false;
  m->Text = readText(line, pos);
  return true;
}

std::string formatObjectMessage(const ObjectMessage& m) {
  return std::to_string(m.RecordNo) + " " + m.Date + " 0 " + std::to_string(m.Sender) + " " + m.Text;
}

bool parseObjectMessage(std::string_view line, ObjectMessage* m) {
  *m = ObjectMessage{};
  // Takes the constant 0 that formatObjectMessage writes between date and sender. Its value is not
  // checked, but the number must be there or the sender would be read from the wrong field.
  long zero = 0;
  std::size_t pos = 0;
  if (!readDecimal(line, &pos, &m->RecordNo) || !readDate(line, &pos, &m->Date)) return false;
  if (!readDecimal(line, &pos, &zero) || !readDecimal(line, &pos, &m->Sender)) return false;
  m->Text = readText(line, pos);
  return true;
}

std::string objectMessageFile(int kind) {
  // Checked before the cast to ObjectKind. The empty name is the signal on which the send and
  // collect functions give up.
  if (kind < 1 || kind > 7) return {};
  return std::string(kindName(static_cast<ObjectKind>(kind))) + ".Msg";
}

// Nothing is reported on the message paths: a message that cannot be written is left out.
void sendPlayerMessage(int sender, int recipient, std::string_view text) {
  // The fields follow the struct's order, recipient before sender, the reverse of this function's
  // parameters.
  PlayerMessage m{recipient, dateText(), sender, printableText(text)};
  (void)retryWhileReplaced([&] { return appendTextLines(kPlayerMessageFile, {formatPlayerMessage(m)}); });
}

void sendObjectMessage(int kind, long recordNo, int sender, std::string_view text) {
  std::string file = objectMessageFile(kind);
  if (file.empty()) return;
  ObjectMessage m{recordNo, dateText(), sender, printableText(text)};
  (void)retryWhileReplaced([&] { return appendTextLines(file, {formatObjectMessage(m)}); });
}

void collectPlayerMessages(int playerNo, MessageBuffer& buffer) {
  clearSlots(buffer);
  if (!env().fileExists(kPlayerMessageFile)) return;
  MessageBuffer taken;
  Status s = retryWhileReplaced([&] {
    return updateTextLines(kPlayerMessageFile, [&](std::vector<std::string>& lines) {
      // Slots and count start afresh in each run of the callback, so a repeated attempt does not
      // add to the slots of an earlier one.
      clearSlots(taken);
      int count = 0;
      std::vector<std::string> kept;
      kept.reserve(lines.size());
      for (auto& line : lines) {
        PlayerMessage m;
        bool mine = parsePlayerMessage(line, &m) && (m.Recipient == playerNo || m.Recipient == 0);
        // Lines for others, lines that do not parse and lines beyond the tenth match all go back
        // to the file in their old order, so an eleventh message waits for a later collection.
        if (!mine || count >= kMessageSlots) {
          kept.push_back(std::move(line));
          continue;
        }
        MessageSlot& slot = taken[static_cast<std::size_t>(count++)];
        // Two blanks and the date make a prefix of exactly 10 characters, which
        // showPlayerMessagesOn splits off again. Of the 78 that fit, 68 remain for the message.
        slot.Text = "  " + m.Date + m.Text;
        slot.Sender = static_cast<uint16_t>(m.Sender);
        slot.Universal = m.Recipient == 0 ? 1 : 0;
        // A private message leaves the file once taken. A universal one stays while its date is
        // recent, so others can still collect it, and is dropped by the first collection that
        // takes it after that.
        if (m.Recipient == 0 && isRecent(m.Date, kKeptDays)) kept.push_back(std::move(line));
      }
      // Compared before the move below replaces lines. Since kept only ever omits lines, equal
      // sizes mean that nothing was consumed.
      bool changed = kept.size() != lines.size();
      lines = std::move(kept);
      return changed;
    });
  });
  // When the file cannot be rewritten nothing is consumed, so nothing is shown either: the messages
  // stay for a later visit instead of being shown twice.
  if (s) buffer = taken;
}

void collectObjectMessages(int kind, long recordNo, MessageBuffer& buffer) {
  clearSlots(buffer);
  std::string file = objectMessageFile(kind);
  if (file.empty() || !env().fileExists(file)) return;
  std::vector<std::string> lines;
  if (!retryWhileReplaced([&] { return readTextLines(file, &lines); })) return;
  int count = 0;
  for (const auto& line : lines) {
    if (count >= kMessageSlots) break;
    ObjectMessage m;
    if (parseObjectMessage(line, &m) && m.RecordNo == recordNo) buffer[static_cast<std::size_t>(count++)].Text = m.Text;
  }
}

// Offers each matching player in turn and returns the slot of the first one confirmed. The result
// is 0 when nobody matches, every match is declined or the connection drops.
int findPlayerByPartialNameIn(std::string_view name, const MessageScene& scene, const std::vector<PlayerName>& players,
                              ScreenPort& screen) {
  std::string wanted = trimRight(properName(name));
  for (const PlayerName& p : players) {
    if (!screen.connected()) return 0;
    if (p.Slot == scene.ownSlot) continue;
    // The match is a case-sensitive substring of either name, so it relies on the form properName
    // gives to the typed text.
    if (p.UserName.find(wanted) == std::string::npos && p.Alias.find(wanted) == std::string::npos) continue;
    screen.gotoXY(1, scene.promptRow);
    screen.clearLine();
    screen.write(printableText(trimRight(p.Alias)) + "  ? ");
    if (screen.askYesNo()) return p.Slot;
  }
  if (!screen.connected()) return 0;
  screen.gotoXY(1, scene.promptRow);
  screen.clearLine();
  screen.setColour(12, 0);
  screen.write("\r" + printableText(wanted));
  screen.setColour(14, 0);
  screen.write(" Not Found.");
  screen.waitAnyKey();
  screen.gotoXY(1, scene.promptRow);
  screen.clearLine();
  return 0;
}

// With fromHolding no name is asked and recipient stays 0. The message then goes to the scene's
// object, or, when objectKind is 0, is stored as a universal one.
void sendMessageOn(bool fromHolding, const MessageScene& scene, const std::vector<PlayerName>& players,
                   ScreenPort& screen) {
  int recipient = 0;
  if (!fromHolding) {
    screen.gotoXY(1, scene.promptRow);
    screen.clearLine();
    screen.write("Send Message To ? (Full or Partial Name).");
    std::string name = screen.readLine(25);
    if (name.empty() || !screen.connected()) return;
    screen.gotoXY(1, scene.promptRow);
    screen.clearLine();
    screen.write("Send Message to....");
    recipient = findPlayerByPartialNameIn(name, scene, players, screen);
    if (recipient == 0) return;
  }
  screen.gotoXY(1, scene.promptRow);
  screen.clearLine();
  screen.write("Enter Your Message..");
  screen.setColour(14, 1);
  std::string text = screen.readLine(kTypedLength);
  // Reset before the early return, so an empty entry does not leave the input colours active
  // either.
  screen.setColour(15, 0);
  if (text.empty() || !screen.connected()) return;
  screen.messageLine(1);
  screen.setColour(11, 0);
  screen.write("Message Sent..");
  if (fromHolding && scene.objectKind != 0)
    sendObjectMessage(scene.objectKind, scene.objectRecordNo, scene.senderNo, text);
  else
    sendPlayerMessage(scene.senderNo, recipient, text);
}

void sendAnnouncementOn(int senderNo, ScreenPort& screen) {
  screen.write("Enter Your General Announcement..");
  std::string text = screen.readLine(kTypedLength);
  if (text.empty() || !screen.connected()) return;
  screen.write("Message Sent..");
  sendPlayerMessage(senderNo, 0, text);
}

void showPlayerMessagesOn(int playerNo, const std::function<std::string(int)>& aliasOf, ScreenPort& screen) {
  MessageBuffer buffer;
  // Runs before anything is printed, so private messages shown below have already left the file.
  collectPlayerMessages(playerNo, buffer);
  screen.writeLine("");
  int shown = 0;
  for (const MessageSlot& slot : buffer) {
    if (slot.Text.empty()) continue;
    std::string alias = printableText(aliasOf(slot.Sender));
    if (slot.Universal) {
      screen.setColour(15, 0);
      screen.writeLine("\x1b[33m" + alias + "\x1b[0;1;37m" + " Posted this Universal Message on");
    } else {
      screen.setColour(14, 0);
      screen.writeLine(alias + "\x1b[0;1;31m" + " Sent YOU this PRIVATE Message on");
    }
    const std::string& text = slot.Text.str();
    screen.setColour(14, 0);
    screen.writeLine(firstChars(text, 10));
    screen.setColour(13, 0);
    // The size test is needed because substr throws when its start lies past the end of the
    // string.
    screen.writeLine(printableText(text.size() > 10 ? text.substr(10) : std::string()));
    ++shown;
  }
  screen.setColour(14, 0);
  screen.writeLine(shown > 0 ? "End Of Messages." : "No Messages Received.");
  screen.waitAnyKey();
}

// With quiet set, finding nothing prints nothing, and a find is preceded by a short pause.
void showObjectMessagesOn(int kind, long recordNo, bool quiet, ScreenPort& screen) {
  MessageBuffer buffer;
  collectObjectMessages(kind, recordNo, buffer);
  int count = slotsFilled(buffer);
  if (count == 0) {
    if (!quiet) {
      screen.messageLine(1);
      screen.setColour(14, 0);
      screen.write("Transmission Not Found.");
    }
    return;
  }
  if (quiet) screen.pause(kScrollStepMs);
  screen.messageLine(1);
  screen.writeLine("Incoming Transmission..");
  for (const MessageSlot& slot : buffer) {
    if (slot.Text.empty()) continue;
    std::string framed = std::string(27, ' ') + printableText(slot.Text.str()) + std::string(23, ' ');
    // The text scrolls through a 40-column window. Five characters give a framed length of 55 and
    // 40 steps: the first window shows 27 blanks and then the text, the last starts 8 columns past
    // its end and holds only blanks.
    int last = static_cast<int>(framed.size()) - 15;
    for (int start = 1; start <= last; ++start) {
      // A waiting key ends the whole display, not just this message. Nothing is lost, as object
      // messages stay in their file.
      if (!screen.connected() || screen.keyWaiting()) return;
      screen.write(framed.substr(static_cast<std::size_t>(start - 1), 40) + "\r");
      screen.pause(kScrollStepMs);
    }
  }
}

}  // namespace vt
