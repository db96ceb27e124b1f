// Sections of the object picture files and the guard that keeps a picture inside the viewscreen.
//
// A picture file is a series of sections: a line with the section number, the section's lines, and a
// line holding the two bytes 171 172. The files are artwork a sysop may replace, so what a section
// draws is checked before it is sent: only text and the colour and cursor-forward sequences pass, and
// every character that would land outside the viewscreen's interior is left out. A shipped picture
// passes unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The lines of section `number` (without its number line and end mark); nothing when the file holds
// no such section. A section the file ends inside gives the lines up to the end of the file.
std::optional<std::vector<std::string>> findPictureSection(const std::vector<std::string>& fileLines, int number);

// The window a picture may draw into: columns and rows inclusive.
struct PictureWindow {
  int left, right, top, bottom;
};

// The lines to send for a section shown from column 1 of `startRow`, each to be followed by a line
// break: lines below the window are dropped, characters outside it become cursor-forward moves or are
// dropped, escape sequences other than colour (m) and cursor-forward (C) are dropped.
std::vector<std::string> clipPicture(const std::vector<std::string>& lines, int startRow, int startColumn,
                                     const PictureWindow& window);

}  // namespace vt
