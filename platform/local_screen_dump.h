// A copy of the local screen in a file, for tests that check what the sysop sees in a real run: with
// VT4471_SCREEN_DUMP naming a file, the screen is written there at exit and whenever SIGUSR1 asks.
// Format: a first line "generation N", then 25 lines of 80 characters (code page 437), then 25 lines of
// 80 attributes as two hexadecimal digits each. The file is replaced whole, never torn.
#pragma once

namespace vt {

// Reads the variable and registers the dump at exit (once; later calls do nothing).
void setUpLocalScreenDump();
// Writes the dump when one was asked for with SIGUSR1.
void serveLocalScreenDumpRequest();
void writeLocalScreenDump();

}  // namespace vt
