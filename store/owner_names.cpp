// Names and dispositions of owner codes, and the ownership test of every menu.
#include <cstdint>

#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

namespace {
// An out-of-range slot gives the same empty string as a blank alias.
std::string trimmedAlias(int slot) {
  if (slot < 1 || slot > kPlayerSlots) return "";
  std::string a = storeState().players[slot].Alias.str();
  while (!a.empty() && a.back() == ' ') a.pop_back();
  return a;
}
}  // namespace

// The mask folds a signed code into 0..255, so -1 is tested as 255. A held objective's -11 becomes
// 245, and 256 - 245 - 10 gives player 1.
std::string ownerName(int code) {
  int c = code & 0xFF;
  std::string name;
  if (c == 0) name = "Un-Known";
  else if (c <= 100) name = trimmedAlias(c);
  else if (c >= 146 && c <= 245) name = "\x1b[31m Primary Objective Owned by " + trimmedAlias(256 - c - 10);
  else if (c == 249) name = "\x1b[31m Primary Objective";
  else if (c == 250) name = "The Cardassians";
  else if (c == 251) name = "The Ferrengi";
  else if (c == 252) name = "The Romulans";
  else if (c == 253) name = "The Klingons";
  else if (c == 254) name = "The Federation";
  else if (c == 255) name = "The Vulcans";
  else name = "Un-Claimed";
  // Only a player code 1..100 with a blank alias is empty here; a held objective keeps its prefix
  // even then.
  return name.empty() ? "Dead Player" : name;
}

int8_t ownerAttitude(int code) {
  const StoreState& st = storeState();
  int c = code & 0xFF;
  int64_t b = 0;
  if (c >= 1 && c <= 100) b = st.players[c].Alignment;
  else if (c >= 146 && c <= 245) b = st.players[256 - c - 10].Alignment;
  else if (c == 250) b = -8;
  else if (c == 251) b = -7;
  else if (c == 252) b = -6;
  else if (c == 253) b = -5;
  else if (c == 254) b = 9;
  else if (c == 255) b = 5;
  int32_t a = st.player.Alignment;
  // Signed 32-bit arithmetic that wraps, as the original's did; % keeps the dividend's sign.
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(b) * static_cast<uint32_t>(a % 10 + 1));
  // The remainder lies in -49..49, so the narrowing loses nothing. With the current player's
  // alignment at 19 the factor is 10, and code 250 gives -8 * 10 = -80, hence -30.
  return static_cast<int8_t>(static_cast<uint8_t>(product % 50));
}

bool controlsCurrentObject() {
  const StoreState& st = storeState();
  int kind = static_cast<int>(st.objectKind);
  if (kind < 1 || kind > 8) return false;
  int holder = kind <= 4 ? st.object.Owner : st.device.Owner;
  int alliance = kind <= 4 ? st.object.Alliance : st.device.Alliance;
  // decodeOwner lets the player who holds an objective match as its owner. Alliance 0 means none,
  // so an object without one never matches a player without one by alliance.
  return decodeOwner(holder) == st.player.PlayerNo || (alliance != 0 && alliance == st.player.Alliance);
}

}  // namespace vt
