// The hall of fame: every winner in the order of winning, from Vt4471.HOF.
#include <cstdlib>
#include <vector>

#include "door/output.h"
#include "door/text_format.h"
#include "platform/dos_text.h"
#include "reports/listing_screen.h"
#include "reports/reports.h"
#include "store/store_state.h"

namespace vt {

namespace {
std::string esc(std::string_view rest) { return "\x1b" + std::string(rest); }

// The test keeps substr() from throwing when a short line ends before the field starts; a field
// cut off by the line's end comes back shorter.
std::string field(std::string_view line, std::size_t from, std::size_t length) {
  if (from >= line.size()) return {};
  return std::string(line.substr(from, length));
}
}  // namespace

// The names have fixed columns, but the net worth is found by its blanks. With two blanks and 1500
// after column 50, pos becomes 52, end 56, and the date is read from offset 57.
bool parseHallOfFameLine(std::string_view line, HallOfFameEntry* entry) {
  *entry = HallOfFameEntry{};
  entry->userName = field(line, 0, 25);
  entry->alias = padRight(field(line, 25, 25), 25);
  std::size_t pos = 50;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  std::size_t end = pos;
  while (end < line.size() && line[end] != ' ') ++end;
  // On a line shorter than 50 characters pos still stands at 50, past the end, so it is clamped to
  // the size and the number comes out empty.
  std::string number(line.substr(std::min(pos, line.size()), end - std::min(pos, line.size())));
  char* stop = nullptr;
  double value = number.empty() ? 0.0 : std::strtod(number.c_str(), &stop);
  // The whole word must be numeric: for 12x strtod() stops at the x, so the entry gets 0.0 and the
  // result is false.
  bool ok = !number.empty() && stop != nullptr && *stop == '\0';
  entry->netWorth = ok ? value : 0.0;
  // One separating character, then the date.
  entry->date = field(line, end + 1, 8);
  return ok;
}

std::string hallOfFameRow(int number, const HallOfFameEntry& entry) {
  std::string row = esc("[0;1;37m") + intText(number, 4) + ".  ";
  row += esc("[0;1;31m") + padRight(shownName(entry.alias), 25);
  row += esc("[32m") + padRight("$" + formatThousands(entry.netWorth), 20);
  row += esc("[36m") + shownName(entry.date);
  return row;
}

void showHallOfFame(DoorContext& ctx) {
  setColour(14, 0, ctx);
  clearScreen(ctx);
  setColour(0, 7, ctx);
  writeLine(padRight("   V A N T R A    4 4 7 1        Hall Of Fame                       ", 79), ctx);
  setColour(14, 0, ctx);
  writeLine("", ctx);
  writeText(" No.  ", ctx);
  writeText(esc("[0;1;31m    Alias          "), ctx);
  writeText(esc("[32m        Net Worth   "), ctx);
  writeLine(esc("[35m     Date Arrived"), ctx);
  writeLine(esc("[0;1;34m ") + std::string(76, '\xcd'), ctx);

  std::vector<std::string> lines;
  // A missing file is no error here: the list just stays empty. Other failures wait in
  // pendingIoError until endListing() reports them.
  Status st = readTextLines("vt4471.HOF", &lines);
  if (!st.ok() && st.code != kFileNotFound) storeState().pendingIoError = st.code;
  ListingPager pager;
  pager.pageRows = 20;
  int number = 0;
  for (const std::string& line : lines) {
    if (!listingGoesOn(ctx)) break;
    // An entry's number is its line, as the news of a win names it; blank lines show no row.
    ++number;
    // Skipped after the number has advanced but before the pager counts, so a blank line uses up a
    // number and no screen row.
    if (trimRight(line).empty()) continue;
    HallOfFameEntry entry;
    // A bad net worth does not hide the winner: the row is still shown, with 0.0 as the amount.
    if (!parseHallOfFameLine(line, &entry)) storeState().pendingIoError = kInvalidNumericFormat;
    writeLine(hallOfFameRow(number, entry), ctx);
    if (pager.count() && !askMore(esc("[0;1;37m"), " More ", ctx)) break;
  }
  endListing("I/O error...#4", ctx);
}

}  // namespace vt
