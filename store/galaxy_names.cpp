/*
 * Builds a galaxy's display title from its line in a text file, or from "Unknown" when no line can
 * be read.
 */
#include <algorithm>
#include <vector>

#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/galaxy_map.h"

namespace vt {

std::string galaxyName(int g) {
  std::string name = "Unknown";
  std::vector<std::string> lines;
  if (env().fileExists("Galaxies.dta") && readTextLines("Galaxies.dta", &lines).ok() && !lines.empty()) {
    std::size_t want = g < 0 ? 1 : static_cast<std::size_t>(g) + 1;
    name = lines[std::min(want, lines.size()) - 1];
  }
  return "The " + name + " Galaxy            ";
}

}  // namespace vt
