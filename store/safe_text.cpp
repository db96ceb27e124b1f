#include "store/safe_text.h"

namespace vt {

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 32 && c != 127) out += ch;
  }
  return out;
}

std::string printableOwnerName(std::string_view name) {
  constexpr std::string_view kObjectiveColour = "\x1b[31m";
  if (name.substr(0, kObjectiveColour.size()) == kObjectiveColour)
    return std::string(kObjectiveColour) + printableText(name.substr(kObjectiveColour.size()));
  return printableText(name);
}

}  // namespace vt
