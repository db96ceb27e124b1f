// The steps of the configuration editor's value editors: what one "up" or "down" key does to a value.
// "Up" is the Up arrow or the Space bar; "down" is Backspace, the Down arrow or any other extended key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "setup/node_settings.h"

namespace vt::setup {

inline constexpr std::array<int32_t, 9> kSpeedTable{1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

enum class Step { None, Up, Down, Leave };
// What a key means to an up/down editor.
Step stepOf(uint8_t key, bool extended);

// COM1..COM8, wrapping both ways.
int16_t stepComPort(int16_t port, bool up);
// Position (1..9) of a speed in the table; 9 when it is not there.
int speedPosition(int32_t speed);
int stepSpeedPosition(int position, bool up);
// A drop-file line number: 1 after 99 going up, and no lower than 1 going down.
int16_t stepLineNumber(int16_t line, bool up);
// A time row: a line number, or (line 0) default minutes 0 to 90. Returns true when the field is to be
// blanked (the row went back from minutes to line 1).
bool stepTimeRow(int16_t& line, int16_t& minutes, bool up);

// After the user-file name is edited: the line layout of DORINFO and CHAIN.TXT drop files.
void applyDropFilePreset(NodeSettings& s);

// Texts shown beside the entries.
std::string timeRowText(int16_t line, int16_t minutes);    // in the menu
std::string timeEditText(int16_t line, int16_t minutes);   // while editing

}  // namespace vt::setup
