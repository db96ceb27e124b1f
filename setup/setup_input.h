// SETUP's keyboard and mouse: keys from the sysop's terminal through the local keyboard (an extended key
// is a 0 and its scan code), and the mouse through the terminal's SGR mouse reports, in the shape the
// DOS mouse driver gave: a pointer position in units of 8 per text cell and a count of presses per
// button since the last question.
#pragma once

#include <cstdint>

namespace vt::setup {

// Scan codes of the extended keys SETUP uses.
inline constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77, kScanHome = 71,
                         kScanEnd = 79, kScanDel = 83;
inline constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;

// One thing the sysop did.
struct SetupInput {
  enum class Kind { Key, Click } kind = Kind::Key;
  uint8_t key = 0;        // the key, or the scan code of an extended key
  bool extended = false;
  int button = 0;         // clicks: 0 left, 1 right
  int column = 1, row = 1;  // clicks: the text cell
  // The input ran dry (a scripted keyboard used up, the terminal gone): callers treat it as Esc.
  bool endOfInput = false;
};

// Shows the screen, then waits for a key or, when mouseToo, a left click (or a right one when rightToo).
SetupInput waitInput(bool mouseToo = true, bool rightToo = false);
// Waits for a key or a left or right click, consuming it.
void waitKeyOrClick(bool mouseToo = true);
bool keyWaiting();
// The next key (0 then the scan code for an extended key); Esc when none can come any more.
uint8_t readKey();
void discardKeys();

// ---- Mouse ----
// Switches the terminal's mouse reporting on when there is a terminal; mousePresent() says whether.
void mouseInit();
void mouseOff();
bool mousePresent();
// The terminal draws its own pointer: showing and hiding it only keeps the state the callers expect.
void showPointer();
void hidePointer();
bool pointerShown();
// The last pointer position reported, in the driver's units (8 to a cell).
void readPointer(int* x, int* y);
void placePointer(int column, int row);
// True when the button (0 left, 1 right) was pressed at least once since the last call; the pointer
// position is then where that press was.
bool buttonClicked(int button);

// Tests: a mouse that exists although no terminal reports it.
void setMousePresent(bool present);

}  // namespace vt::setup
