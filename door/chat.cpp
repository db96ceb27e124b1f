// The split-screen chat between the sysop and the caller: the sysop types into rows 1 to 11, the caller
// into rows 14 to 22, each half with its own cursor, colour, word wrap and scrolling. The time it takes is
// given back to the caller.
#include <string>

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "door/sysop_console.h"
#include "door/text_format.h"
#include "platform/env.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "platform/terminal_painter.h"

namespace vt {

namespace {

constexpr uint8_t kEnter = 13, kBackspace = 8, kDelete = 127, kEsc = 27;
constexpr std::size_t kLongestWrappedWord = 15;
constexpr int kYellow = 14, kBrightCyan = 11, kBrightWhite = 15, kCyan = 3, kLightGrey = 7;
constexpr int kMostMinutesGivenBack = 60;

struct ChatHalf {
  int firstRow, lastRow;  // typing rows
  int wrapAfterColumn;    // a word being typed past this column moves to the next line
  int colour;
  int x, y;
  std::string word;
};

struct Chat {
  ChatHalf sysop{1, 11, 77, kYellow, 1, 4, {}};
  ChatHalf caller{14, 22, 76, kBrightCyan, 1, 14, {}};
  ChatHalf* active = nullptr;
};

void enter(Chat& chat, ChatHalf& h, DoorContext& ctx) {
  if (chat.active == &h) return;
  gotoXY(h.x, h.y, ctx);
  setColour(h.colour, 0, ctx);
  chat.active = &h;
}

// The half is full: its last written row moves to the top of the half and typing goes on below it.
void scroll(ChatHalf& h, DoorContext& ctx) {
  std::string last = trimRight(screenText(1, kScreenColumns, h.lastRow));
  for (int row = h.firstRow; row <= h.lastRow + 1; ++row)
    screenPutText(1, row, std::string(kScreenColumns, ' '), screenAttribute() & 0xF0);
  if (h.firstRow == 1) {
    clearToTop(ctx);
  } else {
    gotoXY(1, h.firstRow, ctx);
    clearToBottom(ctx);
    deleteLine(ctx);
  }
  gotoXY(1, h.firstRow, ctx);
  setColour(h.colour, 0, ctx);
  writeText(last, ctx);
  gotoXY(1, h.firstRow + 1, ctx);
}

void noteCursor(ChatHalf& h, DoorContext& ctx) {
  h.x = screenWhereX();
  h.y = screenWhereY();
  if (h.y > h.lastRow) {
    scroll(h, ctx);
    h.x = screenWhereX();
    h.y = screenWhereY();
  }
}

void lineBreak(ChatHalf& h, DoorContext& ctx) {
  writeText("\r\n", ctx);
  noteCursor(h, ctx);
}

void typeKey(Chat& chat, ChatHalf& h, uint8_t c, DoorContext& ctx) {
  enter(chat, h, ctx);
  if (c == kEnter) {
    lineBreak(h, ctx);
    h.word.clear();
  } else if (c == ' ') {
    h.word.clear();
    writeText(" ", ctx);
  } else if (c == kBackspace || c == kDelete) {
    // Terminals of today send DEL for their backspace key.
    writeText("\b \b", ctx);
    if (!h.word.empty()) h.word.pop_back();
  } else if (c >= 33 && c < kDelete) {
    if (!h.word.empty() && screenWhereX() > h.wrapAfterColumn) {
      std::string erase;
      for (std::size_t i = 0; i < h.word.size(); ++i) erase += "\b \b";
      writeText(erase, ctx);
      lineBreak(h, ctx);
      writeText(h.word, ctx);
    }
    writeText(std::string(1, static_cast<char>(c)), ctx);
    h.word.push_back(static_cast<char>(c));
    if (h.word.size() > kLongestWrappedWord) h.word.clear();  // too long to wrap: it runs on
  } else {
    return;
  }
  noteCursor(h, ctx);
}

void drawChatScreen(DoorContext& ctx) {
  setColour(kLightGrey, 0, ctx);
  clearScreen(ctx);
  writeLine("", ctx);
  setColour(kYellow, kCyan, ctx);
  writeLine(" The SySop Wants To Chat  !!!! ", ctx);
  setColour(kBrightCyan, 0, ctx);
  writeLine(" Hang on a second..", ctx);
  gotoXY(1, 13, ctx);
  setColour(kBrightWhite, kLightGrey, ctx);
  const std::string down(2, static_cast<char>(25)), up(2, static_cast<char>(24));
  writeText(std::string(6, ' ') + down + "  Your Input  " + down + std::string(19, ' ') + up + "    SySop    " + up +
                std::string(18, ' '),
            ctx);
}

int msUntilNextMinute() {
  WallTime t = env().now();
  return (59 - t.second) * 1000 + (100 - t.hundredths) * 10;
}

}  // namespace

void runChat(DoorContext& ctx) {
  if (ctx.isLocal) {
    clearScreen(ctx);
    writeText(" Want to Chat with yourself aye??? ", ctx);
    paintNow();
    env().sleepMs(2000);
    ctx.chatRequested = false;
    return;
  }
  const int16_t minutesBefore = minutesLeft(ctx);
  drawChatScreen(ctx);
  drawStatusLine(ctx);
  Chat chat;
  uint8_t lastLocal = 0;
  for (;;) {
    if (localKeyWaiting()) {
      lastLocal = readLocalKey();
      if (lastLocal == 0)
        readLocalKey();  // an extended key types nothing
      else
        typeKey(chat, chat.sysop, lastLocal, ctx);
      continue;
    }
    while (linkCarrier(ctx) && linkByteWaiting(ctx)) typeKey(chat, chat.caller, linkTakeByte(ctx), ctx);
    if (lastLocal == kEsc || !linkCarrier(ctx)) break;
    waitForInput(msUntilNextMinute(), ctx);
    drawStatusLine(ctx);
  }
  ctx.chatRequested = false;
  for (int i = 0; i < kMostMinutesGivenBack && minutesLeft(ctx) < minutesBefore; ++i) ++ctx.config.startMinute;
  drawStatusLine(ctx);
}

}  // namespace vt
