// The prompts every screen uses, built on readKey and readChoice.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "door/input.h"
#include "door/input_state.h"
#include "door/link.h"
#include "door/output.h"
#include "door/text_format.h"
#include "door/wait_hooks.h"

namespace vt {

namespace {

constexpr uint8_t kBackspace = 8, kEnter = 13, kDelete = 127;

uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// A chat request breaks off a prompt just as a hang-up does, so loops built on this must cope with
// having no answer.
bool ended(DoorContext& ctx) { return ctx.hangUp || ctx.chatRequested; }

void colouredText(int colour, std::string_view text, DoorContext& ctx) {
  setColour(colour, 0, ctx);
  writeText(text, ctx);
}

// Reads Y, N (and Q when asked) until one comes; Enter is the default, written out in full.
uint8_t yesNoAnswer(std::string_view keys, uint8_t enterMeans, DoorContext& ctx) {
  KeySet allowed = keySet(keys);
  allowed.set(kEnter);
  uint8_t answer = 0;
  while (!ended(ctx)) {
    answer = readChoice(allowed, ctx);
    if (answer == kEnter) {
      // Enter is not echoed by readEntryKey, so the whole word is written here; a letter is
      // already on the screen and needs only its ending.
      writeLine(enterMeans == 'Y' ? "Yes" : "No", ctx);
      return enterMeans;
    }
    if (answer == 'Y') writeLine("es", ctx);
    if (answer == 'N') writeLine("o", ctx);
    if (answer == 'Q') writeLine("uit", ctx);
    if (answer == 'Y' || answer == 'N' || answer == 'Q') return answer;
    if (!linkCarrier(ctx)) ctx.hangUp = true;
  }
  // 0 means the prompt was broken off, which callers must not take for the default.
  return 0;
}

// An upper-cased key from the set, echoed. What arrived with it stays: inside a typed entry the keys of
// one burst (a paste, a line-mode client, a slow link) all belong to the entry and the prompts after it.
uint8_t readEntryKey(const KeySet& allowed, DoorContext& ctx) {
  uint8_t key = 0;
  do {
    // Keys are upper-cased before the test, so letters are matched by their upper-case entry in
    // the set. A hang-up or chat request also ends the loop, and the key returned may then lie
    // outside the set.
    key = upper(readKey(ctx));
  } while (!allowed.test(key) && !ctx.hangUp && !ctx.chatRequested);
  if (allowed.test(key) && key != kEnter) writeText(std::string(1, static_cast<char>(key)), ctx);
  return key;
}

}  // namespace

uint8_t readChoice(const KeySet& allowed, DoorContext& ctx) {
  uint8_t key = readEntryKey(allowed, ctx);
  // A menu choice throws away the keys typed ahead of the menu it opens.
  discardInput(ctx);
  return key;
}

void waitEnter(DoorContext& ctx) {
  // Drops keys typed ahead, so an earlier Enter cannot dismiss the prompt before it is seen.
  discardInput(ctx);
  drawStatusLine(ctx);
  while (readKey(ctx) != kEnter && !ctx.hangUp && !ctx.chatRequested) {
  }
  if (ctx.chatRequested) runChat(ctx);
}

void pressEnter(int colour, DoorContext& ctx) {
  setColour(colour, 0, ctx);
  writeText("Press [ENTER] ", ctx);
  waitEnter(ctx);
}

void pressAnyKey(int colour, DoorContext& ctx) {
  setColour(colour, 0, ctx);
  writeText("Press [ENTER] ", ctx);
  // Taken after the prompt is written, so this is the position just behind it.
  ctx.savedX = static_cast<uint8_t>(localCursorX());
  ctx.savedY = static_cast<uint8_t>(localCursorY());
  KeySet keys = keySet("\r ");
  // The range covers digits, letters of both cases and the punctuation between them, on top of
  // Enter and the space.
  for (int c = '0'; c <= 'z'; ++c) keys.set(static_cast<std::size_t>(c));
  waitKey(keys, ctx);
}

bool askYesNo(DoorContext& ctx) {
  colouredText(15, " [", ctx);
  colouredText(12, "Y", ctx);
  colouredText(15, ",", ctx);
  colouredText(14, "n", ctx);
  colouredText(15, "] ", ctx);
  // A hang-up or chat request gives false although Enter means Yes. The answer is settled before
  // the chat runs and the question is not asked again.
  bool yes = yesNoAnswer("NY", 'Y', ctx) == 'Y';
  if (ctx.chatRequested) runChat(ctx);
  return yes;
}

bool askNoYes(DoorContext& ctx) {
  colouredText(15, " [", ctx);
  colouredText(14, "y", ctx);
  colouredText(15, ",", ctx);
  colouredText(12, "N", ctx);
  colouredText(15, "] ", ctx);
  // Here an interrupted prompt and a plain No both give false.
  bool yes = yesNoAnswer("NY", 'N', ctx) == 'Y';
  if (ctx.chatRequested) runChat(ctx);
  return yes;
}

YesNoQuit askYesNoQuit(bool showBrackets, DoorContext& ctx) {
  drawStatusLine(ctx);
  discardInput(ctx);
  if (showBrackets) {
    colouredText(15, " [", ctx);
    colouredText(12, "Y", ctx);
    colouredText(15, ",", ctx);
    colouredText(14, "n", ctx);
    colouredText(15, ",", ctx);
    colouredText(11, "q", ctx);
    colouredText(15, "] ", ctx);
  }
  uint8_t answer = yesNoAnswer("NQY", 'Y', ctx);
  // Both values are false for N and also when the prompt was broken off. A chat request stays set
  // for the calling code, as no chat is run here.
  return {answer == 'Y', answer == 'Q'};
}

// Keeps the case as typed and returns whatever was entered so far when a hang-up, a chat request
// or a lost carrier ends the loop.
std::string readLine(int maxLength, DoorContext& ctx) {
  drawStatusLine(ctx);
  std::string text;
  while (!ctx.hangUp && !ctx.chatRequested && linkCarrier(ctx)) {
    uint8_t key = readKey(ctx);
    if (key == kEnter) {
      writeLine("", ctx);
      break;
    }
    if (key == kBackspace || key == kDelete) {  // terminals send either for the Backspace key
      // With nothing typed there is no echo, so Backspace cannot eat into the prompt.
      if (!text.empty()) {
        text.pop_back();
        writeText("\b \b", ctx);
      }
    } else if (key >= ' ' && key <= 'z' && static_cast<int>(text.size()) < maxLength) {
      // Characters above 'z' and those past maxLength are dropped without an echo.
      text.push_back(static_cast<char>(key));
      writeText(std::string(1, static_cast<char>(key)), ctx);
    }
  }
  if (ctx.chatRequested) runChat(ctx);
  return text;
}

// Keeps the digits as text and redraws them from the starting position after each key, which also
// repairs what readEntryKey echoed.
double readAmount(double maximum, DoorContext& ctx) {
  int x = localCursorX(), y = localCursorY();
  KeySet keys = keySet("0123456789Mm\r");
  keys.set(kBackspace);
  keys.set(kDelete);
  double value = 0;
  std::string text;
  while (!ctx.hangUp && !ctx.chatRequested && linkCarrier(ctx)) {
    uint8_t key = readEntryKey(keys, ctx);
    // A key outside the set means the wait was broken off; the amount typed so far is still
    // returned.
    if (key == kEnter || !keys.test(key)) break;
    if (key >= '0' && key <= '9') {
      // Lets the entry overshoot slightly and leaves the exact limit to the end. With a maximum of
      // 100, a digit may follow 11 (110 <= 111) but not 12.
      if (value * 10 <= maximum + 11) text.push_back(static_cast<char>(key));
    } else if (key == 'M') {
      char buf[64];
      // M replaces the entry with the rounded maximum: 99.6 shows as 100, and the final check
      // brings the value back to 99.6.
      std::snprintf(buf, sizeof buf, "%.0f", std::round(maximum));
      text = buf;
    } else if (!text.empty()) {
      text.pop_back();
    }
    gotoXY(x, y, ctx);
    // The blank wipes a digit that was removed or refused, and the backspace returns the cursor to
    // the end of the number.
    writeText(text + " \b", ctx);
    value = text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
  }
  if (value > maximum) value = maximum;
  return value;
}

}  // namespace vt
