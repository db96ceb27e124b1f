// The stars of the viewscreen: fifteen slots, of which the console shows and moves the first few.
#pragma once

#include <array>
#include <cstdint>

namespace vt {

struct Star {
  uint8_t column = 0, row = 0, twinkle = 0;  // the third byte is drawn but never read
};

struct Starfield {
  std::array<Star, 15> slots{};
  int count = 6;
};

// A fresh place for a star: column 2..33, row 4..10, third byte 1..14 (random through the Env).
Star seedStar();
void seedStars(Starfield& field);
// True when the star may be drawn where it is (columns 3..33, rows 4..11).
bool starInside(const Star& s);
// One step outward from the centre of the viewscreen (the erase and draw are the caller's).
void stepStar(Star& s);

}  // namespace vt
