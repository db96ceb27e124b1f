// The hall of fame Vt4471.HOF: one 77-character line per winner, in the order of winning.
//
// Several nodes: an entry is added under the file's exclusive lock by counting the lines and appending
// the new one with one write at the end (platform/dos_text.h), so two winners at the same moment get
// two lines with two different numbers, and a crash leaves the file with or without the whole line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

struct PlayerRecord;

// " 1.0000000000E+04": sign or blank, one digit, a point, ten digits, "E", exponent sign and two digits.
std::string scientificText(double value);
// Columns 1-25 user name, 26-50 alias, a blank, 52-68 net worth, a blank, 70-77 date.
std::string hallOfFameLine(std::string_view userName, std::string_view alias, double credits, std::string_view date);
// Credits plus the alliance treasury, unless the sum reaches +-999,999,999,999,737,856.
double hallOfFameWorth(double credits, double treasury);

// Appends an entry dated today and returns its line number; 0 when the file could not be changed.
int16_t appendHallOfFame(std::string_view userName, std::string_view alias, double credits);
// Adds the alliance's treasury to the player's credits as the entry records them, then appends it.
int16_t addToHallOfFame(PlayerRecord& player);

// The raw line `entry` (1-based) of the hall of fame; empty when there is none.
std::string hallOfFameEntry(int entry);

}  // namespace vt
