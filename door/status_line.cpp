// Row 25 of the local screen: who plays, the time left, the link and the node, for the sysop only. It is
// written straight into the screen memory, so the caller never receives it and the cursor, window and
// colour of the caller's screen stay as they were.
#include <sys/sysinfo.h>

#include "door/input.h"
#include "door/link.h"
#include "door/sysop_console.h"
#include "door/text_format.h"
#include "platform/local_screen.h"

namespace vt {

namespace {

constexpr char kBar = static_cast<char>(179);
constexpr uint8_t kBlackOnGrey = 0x70;
constexpr uint8_t kYellowOnGrey = 0x7E;
constexpr std::size_t kStatusWidth = 79;

std::string g_freeMemory;

// Runs of blanks become one blank, so the name's padding shrinks to a single blank.
std::string squeezeBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
  return out;
}

}  // namespace

void noteFreeMemory() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) {
    g_freeMemory = "0";
    return;
  }
  unsigned long long bytes = static_cast<unsigned long long>(info.freeram) * info.mem_unit;
  g_freeMemory = std::to_string(bytes / 1024);
}

const std::string& freeMemoryText() { return g_freeMemory; }
void setFreeMemoryText(std::string text) { g_freeMemory = std::move(text); }

std::string statusLineText(DoorContext& ctx) {
  bool carrier = linkCarrier(ctx);
  std::string s = squeezeBlanks(" " + ctx.config.userName.str()) + kBar;
  s += "Time:" + std::to_string(minutesLeft(ctx)) + kBar;
  s += "Baud " + std::to_string(ctx.shownSpeed) + kBar;
  s += clockText() + kBar;
  s += dateText() + kBar;
  s += g_freeMemory + "k" + kBar;
  if (ctx.chatRequested)
    s += std::string("Chat Request") + kBar;
  else if (ctx.isLocal)
    s += std::string("Local") + kBar;
  else if (carrier && dvPresent())
    s += std::string("DV") + kBar;
  else if (!carrier)
    s += std::string(" Carrier Lost") + kBar;
  s += std::string(localSound() ? "Snd ON" : "Snd OFF") + kBar;
  s += "Node " + std::to_string(ctx.nodeNumber);
  if (s.size() > kStatusWidth) s.resize(kStatusWidth);
  return padRight(s, kStatusWidth);
}

void drawStatusLine(DoorContext& ctx) { screenPutText(1, kScreenRows, statusLineText(ctx), kBlackOnGrey); }

void showKeyHelp(DoorContext& ctx) {
  if (ctx.isLocal) return;
  screenPutText(1, kScreenRows,
                "  F1 Chat     F2 Boost Time     F3 Beep User     F9 Lower Time     F10 Zap    ", kYellowOnGrey);
}

}  // namespace vt
