/*
 * Seeds the viewscreen's stars and moves them outward by plain coordinate rules.
 */
#include "ship/starfield.h"

#include "platform/env.h"
#include "ship/console_geometry.h"

namespace vt {

Star seedStar() {
  Star s;
  s.column = static_cast<uint8_t>(2 + env().random(32));
  s.row = static_cast<uint8_t>(4 + env().random(7));
  s.twinkle = static_cast<uint8_t>(1 + env().random(14));
  return s;
}

void seedStars(Starfield& field) {
  for (Star& s : field.slots) s = seedStar();
}

bool starInside(const Star& s) {
  return s.column >= console::kStarLeft && s.column <= console::kStarRight && s.row >= console::kStarTop &&
         s.row <= console::kStarBottom;
}

// The tests run in order on the updated column: a star at column 22, row 8 moves to 23, which is
// odd, so it also drops to row 9. Row 7 keeps its row.
void stepStar(Star& s) {
  if (s.column >= 22 && s.column <= 33) ++s.column;
  if (s.row >= 8 && s.row <= 11 && s.column % 2 == 1) ++s.row;
  if (s.column >= 3 && s.column <= 20) --s.column;
  if (s.row >= 4 && s.row <= 6 && s.column % 2 == 1) --s.row;
  if (s.column == 21) ++s.column;
}

}  // namespace vt
