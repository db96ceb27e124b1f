/*
 * Builds names from random syllables. makeWord joins syllables drawn from the tables and
 * capitalises the result; makeGalaxyNames repeats it until it has enough distinct words of fitting
 * length, while makeObjectName may add a second part and does not check for repeats. A rejected
 * word has already used up random draws, so a change to a table or limit shifts what is drawn
 * later.
 */
#include "worldgen/names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "worldgen/dice.h"

namespace vt::worldgen {

namespace {

// Onsets, vowels and endings chosen so that any join reads aloud: every syllable has one vowel
// sound, and the endings are consonants that any onset may follow.
constexpr std::array<std::string_view, 30> kOnsets = {
    "b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "n", "p", "r", "s", "t",
    "v", "z", "br", "cr", "dr", "gr", "kr", "tr", "th", "st", "sh", "ch", "qu", "x", "",
};
// The draw is even over the entries, so repeats act as weights: "a" comes up 3 times in 12, "u"
// once.
constexpr std::array<std::string_view, 12> kVowels = {"a", "e", "i", "o", "u", "a", "e", "o",
                                                      "i", "a", "ae", "ia"};
constexpr std::array<std::string_view, 11> kEndings = {"n", "r", "s", "x", "l", "th", "m", "k", "rn", "nd", "sh"};
constexpr std::array<std::string_view, 9> kNumerals = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
constexpr std::array<std::string_view, 4> kPortWords = {"Exchange", "Market", "Depot", "Landing"};
constexpr std::array<std::string_view, 4> kPlanetWords = {"Prime", "Minor", "Major", "Secundus"};

template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& table) {
  return table[env().random(static_cast<uint32_t>(N))];
}

std::string syllable(bool first, bool last) {
  std::string s(pick(kOnsets));
  // "qu" already carries its vowel glide; a bare vowel start is fine only at the front of a word.
  if (s.empty() && !first) s = "l";
  s += pick(kVowels);
  if (last ? chance(55) : chance(20)) s += pick(kEndings);
  return s;
}

// Leaves the suffix out rather than cutting it: an 18-letter word, a space and "Exchange" would
// make 27 characters, so the word stays alone.
std::string withSuffix(std::string name, std::string_view suffix) {
  if (name.size() + 1 + suffix.size() <= kObjectNameCapacity) {
    name += ' ';
    name += suffix;
  }
  return name;
}

}  // namespace

// Needs at least one syllable, since the first character is written without a check for an empty
// word.
std::string makeWord(int syllables) {
  std::string w;
  for (int i = 0; i < syllables; ++i) w += syllable(i == 0, i == syllables - 1);
  w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
  return w;
}

std::vector<std::string> makeGalaxyNames(int count) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  while (static_cast<int>(names.size()) < count) {
    std::string w = makeWord(between(2, 3));
    if (w.size() > kGalaxyNameMax || w.size() < 4) continue;
    std::string key = w;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!seen.insert(key).second) continue;
    names.push_back(w);
  }
  return names;
}

std::string makeObjectName(int kind) {
  std::string name = makeWord(between(2, 3));
  switch (kind) {
    case 1:  // ships carry a numeral now and then
      // Indexes 1 to 6 give II to VII.
      if (chance(25)) name = withSuffix(name, kNumerals[between(1, 6)]);
      break;
    case 2:
      if (chance(25)) name = withSuffix(name, pick(kPortWords));
      break;
    case 3:
      if (chance(35)) name = withSuffix(name, std::to_string(between(1, 99)));
      break;
    case 4:
      // The second draw happens only when the first fails, so 30 percent get a numeral and 7
      // percent a word.
      if (chance(30)) name = withSuffix(name, pick(kNumerals));
      else if (chance(10)) name = withSuffix(name, pick(kPlanetWords));
      break;
    default:
      break;
  }
  if (name.size() > kObjectNameCapacity) name.resize(kObjectNameCapacity);
  return name;
}

}  // namespace vt::worldgen
