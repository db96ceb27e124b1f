/*
 * Copies text without its control bytes, and for owner names lets one exact leading colour
 * sequence through before filtering the rest the same way.
 */
#include "store/safe_text.h"

#include <algorithm>

namespace vt {

std::string printableText(std::string_view text) {
  auto control = [](char ch) {
    // Where char is signed, bytes 128..255 are negative and would count as below 32 without this
    // cast.
    unsigned char c = static_cast<unsigned char>(ch);
    return c < 32 || c == 127;
  };
  // Names are nearly always clean already: then one copy, not a character-by-character build.
  if (std::none_of(text.begin(), text.end(), control)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char ch : text)
    if (!control(ch)) out += ch;
  return out;
}

std::string printableOwnerName(std::string_view name) {
  constexpr std::string_view kObjectiveColour = "\x1b[31m";
  if (name.substr(0, kObjectiveColour.size()) == kObjectiveColour)
    return std::string(kObjectiveColour) + printableText(name.substr(kObjectiveColour.size()));
  return printableText(name);
}

}  // namespace vt
