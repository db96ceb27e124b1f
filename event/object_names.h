// Names for the objects the maintenance run builds: two or three syllables from one of two sets of
// tables, chosen by the record number and a few random draws.
#pragma once

#include <string>

namespace vt {

enum class NameSet { A, B };

// At most 8 characters, first letter upper case.
std::string makeObjectName(int n, NameSet set);

}  // namespace vt
