// Text for the sysop only: written to the local screen, never sent to the caller. Used before the link
// exists and after it is closed.
#pragma once

#include <string_view>

namespace vt {

void localText(std::string_view text);
void localLine(std::string_view text);
// Sets the local screen's text colour (0..15 on 0..7).
void localColour(int foreground, int background);

// A line the sysop must still be able to read after the program has ended (a reason it stopped):
// written on the local screen and also kept for the terminal once it is restored, or, when the local
// screen is shown nowhere, printed on standard output.
void localNote(std::string_view line);
// Only the copy that outlasts the program, for text already on the local screen.
void keepNoteForExit(std::string_view line);
// The last `count` lines written on the local screen (above the status line) stay on the sysop's
// terminal after the program has left its full-screen view: the goodbye of the visit.
void keepLastLinesForExit(int count);
// In a run whose caller is on standard input and output, notes go to standard error instead.
void setNotesToStandardError(bool on);

}  // namespace vt
