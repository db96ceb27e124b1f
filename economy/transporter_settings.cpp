/*
 * Reads the setting afresh from disk on each call and tests a user name against it by a plain,
 * case-sensitive substring search.
 */
#include "economy/transporter_settings.h"

#include "platform/dos_text.h"
#include "platform/env.h"

namespace vt {

std::string privilegedName() {
  std::string text;
  if (!env().fileExists("Privname.Txt") || !readWholeFile("Privname.Txt", &text).ok()) return "";
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1);
}

bool hasPrivilegedName(std::string_view userName) {
  const std::string name = privilegedName();
  // Without the emptiness test, find would match "" at position 0 and every user would be
  // privileged.
  return !name.empty() && userName.find(name) != std::string_view::npos;
}

}  // namespace vt
