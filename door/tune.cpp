/*
 * Plays a tune on the caller's side, the local side or both, depending on the caller's ANSI sound
 * setting and the flag file. The file is read afresh for each tune, so a change to it takes effect
 * at the next one.
 */
#include <string>
#include <vector>

#include "door/local_renderer.h"
#include "door/local_sound.h"
#include "door/output.h"
#include "platform/dos_text.h"
#include "platform/env.h"

namespace vt {

bool localSoundFlag() {
  if (!env().fileExists("LocSnd.Flg")) return false;
  std::vector<std::string> lines;
  if (!readTextLines("LocSnd.Flg", &lines) || lines.empty()) return false;
  // A number, as a Pascal read takes it: blanks around it are allowed, anything else is not a number.
  const std::string& line = lines.front();
  std::size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return false;
  std::size_t b = line.find_last_not_of(" \t");
  std::string number = line.substr(a, b - a + 1);
  // The sign is dropped only for the digit check; the return below looks at the original line
  // again, so "+01" counts as on and "-1" as off.
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) number.erase(0, 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  std::size_t digits = number.find_first_not_of('0');
  return line[a] != '-' && digits != std::string::npos && number.substr(digits) == "1";
}

void playTune(std::string_view tune, DoorContext& ctx) {
  bool local = localSoundFlag();
  if (local && ctx.ansiSound) {
    writeText(tune, ctx);
  } else if (ctx.ansiSound) {
    sendRemote(tune, ctx);
  } else if (local) {
    // Goes straight to the local renderer, since this caller has no ANSI sound.
    for (char c : tune) renderChar(static_cast<uint8_t>(c));
  }
}

}  // namespace vt
