#include "store/news.h"

#include <array>
#include <cctype>
#include <vector>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "store/replaced_retry.h"
#include "store/safe_text.h"
#include "store/text_fields.h"

namespace vt {

namespace {
constexpr const char* kNewsFile = "Vt4471.Nws";
constexpr int kKeptDays = 5;
constexpr int kLinesPerPage = 18;
// A showing rewrites the file to drop old lines only when that pays: once this many lines are due to
// go, or once one of them is past the kept days by its full date, which happens once a day at most
// (the first showing of a day drops the lines that have just grown too old). Lines due to go are never
// shown, so what a caller sees is the same either way. The full date matters: the day-of-month test
// takes a line 25 to 30 days old for a recent one again, and a line is dropped long before that.
constexpr std::size_t kTrimAfterLines = 64;
constexpr int kTrimAfterAgeDays = kKeptDays + 1;

int dayOfDate(std::string_view date) {
  if (date.size() < 5) return -1;
  char a = date[3], b = date[4];
  if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return -1;
  return (a - '0') * 10 + (b - '0');
}

// Days since 1 March of year 0 of the MM/DD/YY date (the years 2000-2099); -1 when it is no date.
long dayNumber(std::string_view date) {
  if (date.size() < 8) return -1;
  auto two = [&](std::size_t at) {
    char a = date[at], b = date[at + 1];
    if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return -1;
    return (a - '0') * 10 + (b - '0');
  };
  int m = two(0), d = two(3), y = two(6);
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 0) return -1;
  long year = 2000 + y - (m <= 2 ? 1 : 0);
  long month = m <= 2 ? m + 9 : m - 3;
  return year * 365 + year / 4 - year / 100 + year / 400 + (153 * month + 2) / 5 + d - 1;
}

// isRecent against a day of the month worked out once for a whole file.
bool recentBy(std::string_view date, int days, int todayOfMonth) {
  int d = dayOfDate(date);
  if (d < 0 || todayOfMonth < 0) return false;
  int a = todayOfMonth - d;
  return (a >= 0 && a <= days) || (a < 0 && a + 30 <= days);
}

bool keptByTrim(std::string_view date, int days, int todayOfMonth) {
  return recentBy(date, days, todayOfMonth) || recentBy(date, kKeptDays, todayOfMonth);
}

// Whether a showing that read this file should drop the old lines now.
bool trimIsDue(std::string_view content, int days) {
  const std::string todayText = dateText();
  long today = dayNumber(todayText);
  const int todayOfMonth = dayOfDate(todayText);
  std::size_t due = 0;
  bool isDue = false;
  forEachTextLine(content, [&](std::string_view line) {
    std::string_view date = line.substr(0, std::min<std::size_t>(line.size(), 8));
    if (keptByTrim(date, days, todayOfMonth)) return true;
    long day = dayNumber(date);
    isDue = ++due >= kTrimAfterLines || (today >= 0 && day >= 0 && today - day >= kTrimAfterAgeDays);
    return !isDue;
  });
  return isDue;
}

class NewsPainter {
 public:
  NewsPainter(const NewsNames& names, ScreenPort& screen) : names_(names), s_(screen) {}

  void heading(const NewsLine& n) {
    s_.setColour(13, 0);
    s_.writeLine("In " + trimRight(printableText(names_.galaxy(static_cast<int>(n.galaxy)))) + "\x1b[0;1;37m" + " on " +
                 n.date);
  }

  void event(const NewsLine& n) {
    const std::string& a = owner(n.actor);
    auto t = [&]() -> const std::string& { return owner(n.target); };
    auto k = [&]() -> const std::string& { return kind(n.kind); };
    switch (n.event) {
      case 1:
        part(11, a), part(12, " Stole Control of"), part(15, " one of "), part(10, t(), "'s "), part(14, k(), "s.");
        break;
      case 2:
        part(12, a), part(14, " BLEW UP", 8), part(15, " one of "), part(10, t(), "'s "), part(14, k(), "s.");
        break;
      case 3:
      case 4:
        part(12, a);
        s_.write("\x1b[33m Sent An Assassin to");
        s_.write("\x1b[0;1;37m one of ");
        s_.write("\x1b[32m" + t() + "'s ");
        s_.writeLine("\x1b[33m" + k() + "s.");
        s_.write("\x1b[0;1;31m");
        s_.write(n.event == 3 ? "The Assassin Failed." : "The Assassin Succeeded !!!");
        break;
      case 5:
        part(11, a);
        s_.write("\x1b[33m Constructed");
        s_.write("\x1b[0;1;37m a ");
        s_.write("\x1b[32m" + k() + ".");
        break;
      case 6:
        part(11, a), part(14, " Was Killed by ", 8), part(10, t(), ".");
        break;
      case 7: {
        int item = static_cast<int>(n.kind);
        part(14, a), part(13, " Stole Some ");
        part(names_.itemColour(item), printableText(names_.item(item)));
        part(13, " From "), part(10, t(), ".");
        break;
      }
      case 8:
        part(12, a);
        s_.write("\x1b[36m Got Control of One of the ");
        part(12, " Prime Objective Planets.", 8);
        break;
      case 9:
        part(11, a);
        s_.write("\x1b[0;1;31m Took Hits From");
        s_.write("\x1b[0;1;37m one of ");
        part(10, t(), "'s "), part(14, k(), "s.");
        break;
      case 10:
        part(11, "Event Maintenance Run. " + n.date);
        break;
      case 11: {
        std::string entry = printableText(names_.hallOfFame(static_cast<int>(n.target)));
        part(12, trimRight(entry.substr(0, std::min<std::size_t>(entry.size(), 25))), 8);
        part(11, " Got Added To The Hall Of Fame. " + n.date);
        break;
      }
      case 12:
        part(11, a);
        s_.write("\x1b[0;1;31m Formed The Alliance ");
        s_.write("\x1b[0;1;37m" + printableText(names_.alliance(static_cast<int>(n.target))) + ".");
        break;
      case 13:
        part(12, "\r\nWARNING!!! ", 8), part(11, a);
        s_.write("\x1b[0;1;31m Has Control Of Two or More Prime Objective Planets.");
        break;
      default:
        break;
    }
    s_.writeLine("");
  }

 private:
  void part(int colour, std::string_view text, int background = 0) {
    s_.setColour(colour, background);
    s_.write(text);
  }
  void part(int colour, std::string_view text, std::string_view after) {
    s_.setColour(colour, 0);
    s_.write(text);
    s_.write(after);
  }

  // A showing names the same few captains and kinds over and over: each code of the range of players
  // and computer races, and each kind, is looked up and cleaned once. Any other number is seldom named
  // twice.
  const std::string& owner(long code) {
    return owners_.get(code, spare_, [&] { return printableOwnerName(names_.owner(static_cast<int>(code))); });
  }
  const std::string& kind(long code) {
    return kinds_.get(code, spare_, [&] { return printableText(names_.kind(static_cast<int>(code))); });
  }

  template <long kFirst, std::size_t kCount>
  struct NamesOnce {
    std::array<std::string, kCount> names;
    std::array<bool, kCount> known{};
    template <typename Look>
    const std::string& get(long code, std::string& spare, Look look) {
      if (code < kFirst || code >= kFirst + static_cast<long>(kCount)) return spare = look();
      const auto at = static_cast<std::size_t>(code - kFirst);
      if (!known[at]) {
        names[at] = look();
        known[at] = true;
      }
      return names[at];
    }
  };

  const NewsNames& names_;
  ScreenPort& s_;
  NamesOnce<-16, 272> owners_;
  NamesOnce<0, 32> kinds_;
  std::string spare_;
};
}  // namespace

std::string formatNewsLine(const NewsLine& n) {
  return n.date + " " + std::to_string(n.actor) + " " + std::to_string(n.target) + " " + std::to_string(n.event) + " " +
         std::to_string(n.kind) + " " + std::to_string(n.galaxy) + " ";
}

bool parseNewsLine(std::string_view text, NewsLine* n) {
  // Filled in place: a showing parses every recent line of the file.
  n->date.assign(text.data(), std::min<std::size_t>(text.size(), 8));
  n->actor = n->target = n->event = n->kind = n->galaxy = 0;
  if (text.size() < 8) return false;
  std::size_t pos = 8;
  long* fields[] = {&n->actor, &n->target, &n->event, &n->kind, &n->galaxy};
  for (long* f : fields)
    if (!readDecimal(text, &pos, f)) return false;
  return true;
}

void appendNews(long actor, long target, long event, long kind, long galaxy) {
  NewsLine n{dateText(), actor, target, event, kind, galaxy};
  // Nothing is reported on the news paths: a news line that cannot be written is left out. Nor is a
  // line flushed: news is written at every deed of every node and shown for a few days, and a crash
  // of the machine that loses its last seconds loses no part of anyone's game.
  (void)retryWhileReplaced([&] { return appendTextLines(kNewsFile, {formatNewsLine(n)}, nullptr, Flush::Later); });
}

bool isRecent(std::string_view date, int days) { return recentBy(date, days, dayOfDate(dateText())); }

void showNewsOn(int days, const NewsNames& names, ScreenPort& screen) {
  // Read once and walked in place: a showing runs through the whole file, and most of its lines are
  // either shown or skipped by their date alone. No file, no news.
  std::string content;
  if (!retryWhileReplaced([&] { return readWholeFile(kNewsFile, &content); })) return;
  NewsPainter painter(names, screen);
  const int todayOfMonth = dayOfDate(dateText());
  long lastGalaxy = 0;
  int counter = 0;
  NewsLine n;
  forEachTextLine(content, [&](std::string_view text) {
    if (!screen.connected()) return false;
    if (!recentBy(text.substr(0, std::min<std::size_t>(text.size(), 8)), days, todayOfMonth) ||
        !parseNewsLine(text, &n))
      return true;
    if (n.galaxy != lastGalaxy && n.event != 10 && n.event != 13) {
      painter.heading(n);
      lastGalaxy = n.galaxy;
      ++counter;
    }
    painter.event(n);
    ++counter;
    if (counter >= kLinesPerPage) {
      screen.setColour(15, 0);
      screen.write("More");
      if (!screen.askYesNo()) return false;
      counter = 0;
    }
    return true;
  });
  if (trimIsDue(content, days)) trimNews(days);
}

void trimNews(int days) {
  if (!env().fileExists(kNewsFile)) return;
  (void)retryWhileReplaced([&] {
    return updateTextLines(kNewsFile, [&](std::vector<std::string>& lines) {
      std::vector<std::string> kept;
      kept.reserve(lines.size());
      const int todayOfMonth = dayOfDate(dateText());
      for (auto& line : lines) {
        std::string_view date = std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 8));
        if (keptByTrim(date, days, todayOfMonth)) kept.push_back(std::move(line));
      }
      if (kept.size() == lines.size()) return false;  // nothing to drop: leave the file alone
      lines = std::move(kept);
      return true;
    });
  });
}

}  // namespace vt
