/*
 * Formats winners as fixed-column lines, appends them to the hall of fame file and reads them back
 * by number. The number appendHallOfFame returns is the line count reported by the append, and
 * hallOfFameEntry accepts it as it is.
 */
#include "store/hall_of_fame.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/real6.h"
#include "store/replaced_retry.h"
#include "store/safe_text.h"

namespace vt {

namespace {
// Written under this name, found under any case.
constexpr const char* kHallOfFameFile = "Vt4471.hof";
constexpr double kWorthLimit = 999999999999737856.0;
}  // namespace

std::string scientificText(double value) {
  // Infinity or NaN would print as a word and break the fixed width.
  if (!std::isfinite(value)) value = 0.0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10E", value);
  std::string s = buf;
  // The blank stands in for the minus sign, so both signs take 17 characters.
  if (s[0] != '-') s.insert(0, " ");
  return s;
}

std::string hallOfFameLine(std::string_view userName, std::string_view alias, double credits, std::string_view date) {
  // A line end or Ctrl-Z in a name would break the file's columns and lines for every reader.
  std::string user = printableText(userName), shown = printableText(alias);
  // Cut first, then padded, so a long name cannot push the later columns to the right.
  std::string line = padRight(user.substr(0, std::min<std::size_t>(user.size(), 25)), 25);
  line += padRight(shown.substr(0, std::min<std::size_t>(shown.size(), 25)), 25);
  line += " ";
  line += scientificText(roundToReal6(credits));
  line += " ";
  line += date;
  return line;
}

double hallOfFameWorth(double credits, double treasury) {
  double sum = credits + treasury;
  // A NaN sum fails both comparisons and also falls back to the credits alone.
  if (sum > -kWorthLimit && sum < kWorthLimit) return sum;
  return credits;
}

int16_t appendHallOfFame(std::string_view userName, std::string_view alias, double credits) {
  int16_t entry = 0;
  std::string line = hallOfFameLine(userName, alias, credits, dateText());
  std::size_t lines = 0;
  Status s = retryWhileReplaced([&] { return appendTextLines(kHallOfFameFile, {line}, &lines); });
  // Capped at 32767, since a larger count would not fit the return type.
  entry = static_cast<int16_t>(std::min<std::size_t>(lines, INT16_MAX));
  return s ? entry : 0;
}

std::string hallOfFameEntry(int entry) {
  if (entry < 1 || !env().fileExists(kHallOfFameFile)) return {};
  std::vector<std::string> lines;
  if (!retryWhileReplaced([&] { return readTextLines(kHallOfFameFile, &lines); }) ||
      static_cast<std::size_t>(entry) > lines.size())
    return {};
  return lines[static_cast<std::size_t>(entry) - 1];
}

}  // namespace vt
