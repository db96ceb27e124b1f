/*
 * Turns the program's arguments into a CommandLine and picks the configuration file for a node.
 * Switches are taken out first, wherever they stand, so only the words left over decide between a
 * node run and a named run. Bad input is not reported: an unusable node number becomes 0, an
 * unknown character set Detect.
 */
#include "door/command_line.h"

#include "door/text_format.h"

namespace vt {

namespace {

// A node number as the classic runtime's Val into a byte would accept it; anything else is 0.
uint8_t nodeNumberFrom(const std::string& text) {
  // The three-digit limit keeps n at 999 or below, so the range test at the end sees the true
  // value: "007" gives 7, "256" gives 0.
  if (text.empty() || text.size() > 3) return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= 255 ? static_cast<uint8_t>(n) : 0;
}

}  // namespace

CharsetChoice charsetChoiceFrom(std::string_view text) {
  std::string word = upperCase(text);
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!word.empty() && blank(word.back())) word.pop_back();
  while (!word.empty() && blank(word.front())) word.erase(0, 1);
  if (word == "UTF8" || word == "UTF-8") return CharsetChoice::Utf8;
  if (word == "CP437") return CharsetChoice::Cp437;
  return CharsetChoice::Detect;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::vector<std::string> rest;
  for (const auto& a : args) {
    std::string word = upperCase(a);
    if (word == "/STDIO")
      cl.stdioLink = true;
    else if (word == "/UTF8" || word == "/UTF-8" || word == "/CP437")
      cl.charset = charsetChoiceFrom(word.substr(1));
    else
      rest.push_back(a);
  }
  if (rest.empty()) return cl;
  if (upperCase(rest[0]).find("/NODE") != std::string::npos) {
    cl.nodeNumber = rest.size() > 1 ? nodeNumberFrom(rest[1]) : 0;
    return cl;
  }
  cl.namedRun = true;
  std::string name = rest[0] + " " + (rest.size() > 1 ? rest[1] : std::string());
  if (rest.size() > 2 && !rest[2].empty()) name += " " + rest[2];
  // The cut to 25 characters comes before properName, so a longer name loses its tail.
  cl.userName = properName(name.substr(0, 25));
  return cl;
}

std::string nodeConfigName(uint8_t nodeNumber) {
  if (nodeNumber >= 1 && nodeNumber <= 8) return "Vt4471" + std::to_string(nodeNumber) + ".cfg";
  return "Vt4471.CFG";
}

}  // namespace vt
