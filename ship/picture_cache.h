// The object pictures in memory. A picture is shown at every step that brings an object on screen or
// takes it off, so each file is read and split into its sections once, and the bytes of each section
// as drawn at a row are kept too. A file is read again only when it changes on disk (another size,
// modification time or inode: a sysop who replaces a picture sees it at the next step).
#pragma once

#include <string>

namespace vt {

// The bytes that draw `section` of the picture file from column 1 of `row`, clipped to the
// viewscreen, each line followed by CR LF; nullptr when the file or the section does not exist.
const std::string* pictureSectionBytes(const std::string& file, int section, int row);

// Forgets every picture (tests; the ship view's reset calls it).
void resetPictureCache();

}  // namespace vt
