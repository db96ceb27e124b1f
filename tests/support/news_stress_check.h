// What the several-node tests of the news file and the hall of fame share: names to show news lines
// with, a line that every showing must drop, and readers that check each file line by line and say
// what is wrong with it. Header only, so the driver programs (which link the game libraries alone)
// can use it as well as the test programs.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "store/hall_of_fame.h"
#include "store/news.h"

namespace vt::testing {

// Every code, galaxy, kind and item shown as its number.
inline NewsNames plainNewsNames() {
  NewsNames n;
  auto number = [](int v) { return std::to_string(v); };
  n.owner = n.galaxy = n.kind = n.item = n.alliance = n.hallOfFame = number;
  n.itemColour = [](int) { return 15; };
  return n;
}

// A line dated ten days away from today's day of the month, which no showing keeps, so every showing
// that finds one rewrites the file while other nodes append to it. Its actor is 0.
inline std::string staleNewsLine() {
  std::string today = dateText();
  int day = std::atoi(today.substr(3, 2).c_str());
  int stale = day <= 18 ? day + 10 : day - 10;
  NewsLine n;
  n.date = today.substr(0, 3) + (stale < 10 ? "0" : "") + std::to_string(stale) + today.substr(5);
  n.event = static_cast<long>(NewsEvent::Maintenance);
  return formatNewsLine(n);
}

inline bool isDateText(const std::string& d) {
  if (d.size() != 8 || d[2] != '/' || d[5] != '/') return false;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(d[static_cast<std::size_t>(i)]))) return false;
  return true;
}

struct NewsFileTally {
  std::map<std::pair<long, long>, int> times;  // (actor, target) of every line with an actor -> lines
  int staleLines = 0;                          // lines of actor 0
  std::vector<std::string> faults;
};

// Reads Vt4471.Nws: whole lines with CR LF, each parsing, with a proper date.
inline NewsFileTally tallyNewsFile() {
  NewsFileTally t;
  std::string content;
  if (!readWholeFile("Vt4471.Nws", &content).ok()) {
    t.faults.push_back("Vt4471.Nws cannot be read");
    return t;
  }
  if (!content.empty() && content.compare(content.size() - std::min<std::size_t>(content.size(), 2), 2, "\r\n") != 0)
    t.faults.push_back("Vt4471.Nws ends inside a line");
  for (const std::string& text : splitTextLines(content)) {
    NewsLine n;
    if (!parseNewsLine(text, &n) || !isDateText(n.date) || text.back() != ' ' ||
        text.find("  ") != std::string::npos) {
      t.faults.push_back("news line '" + text + "' does not parse");
      continue;
    }
    if (n.actor == 0) ++t.staleLines;
    else ++t.times[{n.actor, n.target}];
  }
  return t;
}

struct HallOfFameTally {
  std::vector<std::string> users;  // the user name of each entry, in file order
  std::vector<std::string> faults;
};

// Reads Vt4471.HOF: 77-character lines of user name, alias, worth in its 17-character notation, date.
inline HallOfFameTally tallyHallOfFame() {
  HallOfFameTally t;
  std::string content;
  if (!readWholeFile("Vt4471.hof", &content).ok()) {
    t.faults.push_back("Vt4471.HOF cannot be read");
    return t;
  }
  if (!content.empty() && content.compare(content.size() - std::min<std::size_t>(content.size(), 2), 2, "\r\n") != 0)
    t.faults.push_back("Vt4471.HOF ends inside a line");
  for (const std::string& line : splitTextLines(content)) {
    std::string worth = line.size() == 77 ? line.substr(51, 17) : "";
    if (line.size() != 77 || line[50] != ' ' || line[68] != ' ' || !isDateText(line.substr(69)) ||
        scientificText(std::strtod(worth.c_str(), nullptr)) != worth) {
      t.faults.push_back("hall-of-fame line '" + line + "' is malformed");
      t.users.emplace_back();
      continue;
    }
    std::string user = line.substr(0, 25);
    user.erase(user.find_last_not_of(' ') + 1);
    t.users.push_back(user);
  }
  return t;
}

}  // namespace vt::testing
