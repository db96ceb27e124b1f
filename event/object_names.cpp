/*
 * Builds a short name by joining syllables picked by arithmetic on the number, while random draws
 * decide which parts appear and in what order. The same number can therefore give different names,
 * and nothing here looks for duplicates. The length limit is applied after each part, so what is
 * added last is cut first.
 */
#include "event/object_names.h"

#include <array>
#include <cctype>
#include <string_view>

#include "platform/env.h"

namespace vt {

namespace {

constexpr std::size_t kNameMax = 8;

using Syllables25 = std::array<std::string_view, 25>;
using Syllables11 = std::array<std::string_view, 11>;  // the middle tables count from 1

struct SyllableTables {
  Syllables25 first;
  Syllables11 middle;
  Syllables25 core;
};

constexpr SyllableTables kSetA{
    {"tri", "cad", "rom", "kling", "gon", "ian", "tron", "uss", "plac", "fer", "ant", "shu", "ori", "ares", "dir",
     "bug", "rusd", "pia", "int", "rup", "dract", "tran", "der", "acht", "yers"},
    {"daca", "axy", "kili", "nog", "ina", "tron", "sus", "pac", "eref", "tan", "ter"},
    {"pow", "sag", "luhg", "ytra", "fog", "alpha", "bet", "qus", "que", "nef", "sost", "vun", "abba", "kos", "jek",
     "gub", "hig", "yya", "num", "lil", "ush", "ghi", "tup", "put", "ouk"},
};

constexpr SyllableTables kSetB{
    {"nus", "gon", "intr", "epid", "ecli", "pse", "try", "ert", "vat", "kinc", "lopi", "kop", "okk", "ares", "ince",
     "gra", "saqu", "pro", "min", "xamup", "max", "yitis", "titis", "pon", "jup"},
    {"adela", "zomb", "eil", "ail", "scorp", "tron", "pard", "lep", "def", "ian", "flag"},
    {"hip", "hoo", "rah", "extr", "terr", "entit", "estri", "al", "porque", "beef", "jup", "plut", "asma", "ret",
     "pop", "iter", "mahig", "ven", "us", "merc", "ury", "nep", "tune", "uran", "voy"},
};

void append(std::string& name, std::string_view part) {
  name += part;
  if (name.size() > kNameMax) name.resize(kNameMax);
}

// " II" one time in a hundred, else " I" nine in a thousand, else " III" nine in ten thousand.
std::string_view suffix() {
  // Each draw is made only when the ones before it missed, so the later suffixes come up slightly
  // less often than their own odds.
  if (env().random(100) == 99) return " II";
  if (env().random(1000) >= 991) return " I";
  if (env().random(10000) >= 9991) return " III";
  return {};
}

}  // namespace

std::string makeObjectName(int n, NameSet set) {
  const SyllableTables& t = set == NameSet::A ? kSetA : kSetB;
  bool front = env().random(100) > 50;
  // Numbers below 500 are raised so that the divisions by 10 and 100 below do not give 0 for small
  // ones. In set A, 17 becomes 520 and picks first[20] "dract" and core[2] "luhg"; with the first
  // syllable in front and no middle, they are cut to "Dractluh".
  if (n < 500) n += 503;
  std::string name;
  if (front) append(name, t.first[n % 25]);
  if (env().random(10) > 6) append(name, t.middle[n % 11]);  // middle[n mod 11 + 1] counting from 1
  append(name, t.core[(n / 10) % 25]);
  if (env().random(50) > 47) append(name, t.first[(n / 100) % 25]);
  if (!front) append(name, t.first[n % 25]);
  // The suffix gets only the room left: a name already 8 characters long loses it whole.
  append(name, suffix());
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace vt
