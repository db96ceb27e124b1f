// The news file Vt4471.Nws: one line per notable deed, oldest first, shown at the first visit of a day
// and from the main menu, and trimmed to the last five days by a showing.
//
// Several nodes. appendNews appends one line with one write at the end of the file under its exclusive
// lock (platform/dos_text.h), and leaves its flush to the system: a crash of the machine may lose the
// last seconds of news, nothing else. showNews reads the file under a shared lock and shows it with no
// lock held (a caller may sit at the "More" question for minutes). A showing shows only the recent
// lines; it drops the older ones from the file only when enough of them have gathered or one of them
// is past the five days by its full date (news.cpp), so that not every showing rewrites the whole
// file. The trim re-reads the file under the exclusive lock and drops only the old lines, so a line
// that another node appended meanwhile stays. The new content replaces the old by temporary file and
// rename, so a crash or a full disk leaves the old file or the new one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "door/door_context.h"
#include "store/screen_port.h"

namespace vt {

enum class NewsEvent : int {
  Captured = 1,
  BlownUp = 2,
  AssassinFailed = 3,
  AssassinSucceeded = 4,
  Constructed = 5,
  Killed = 6,
  Stolen = 7,
  PrimeObjective = 8,
  Hit = 9,
  Maintenance = 10,
  HallOfFame = 11,
  AllianceFormed = 12,
  TwoPrimeObjectives = 13,
};

struct NewsLine {
  std::string date;  // MM/DD/YY
  long actor = 0;    // OwnerCode of who did it
  long target = 0;   // OwnerCode of whom it was done to, or a number the event names
  long event = 0;
  long kind = 0;     // ObjectKind, or ItemKind for event 7
  long galaxy = 0;
};

// "07/14/95 3 -2 2 4 17 ": the fields with single blanks and one blank at the end.
std::string formatNewsLine(const NewsLine& line);
// False for a line with a missing, non-numeric or out-of-range field; `line` then holds what was read.
bool parseNewsLine(std::string_view text, NewsLine* line);

void appendNews(long actor, long target, long event, long kind, long galaxy);

// Whether the day of the month in characters 4 and 5 of the date lies within `days` days before today
// (a month taken as 30 days). A date without a two-digit day is not recent.
bool isRecent(std::string_view date, int days);

// The names the news lines show, from the player table, the galaxy names and the game tables.
struct NewsNames {
  std::function<std::string(int code)> owner;
  std::function<std::string(int galaxy)> galaxy;
  std::function<std::string(int kind)> kind;
  std::function<std::string(int item)> item;
  std::function<int(int item)> itemColour;
  std::function<std::string(int alliance)> alliance;
  std::function<std::string(int entry)> hallOfFame;
};
NewsNames gameNewsNames();

// Shows the recent lines, and trims the file when that is due (see the top).
void showNews(int days, DoorContext& ctx);
// The same on any screen, with the names given.
void showNewsOn(int days, const NewsNames& names, ScreenPort& screen);
// Drops the lines older than five days (and than `days`), keeping every other line, under the lock.
void trimNews(int days);

}  // namespace vt
