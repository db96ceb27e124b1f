// The sysop's keyboard: the console terminal (platform/console_terminal.h) in raw mode, its escape
// sequences turned into the PC's keys by KeyDecoder. Read like the DOS keyboard: localKeyWaiting() then readLocalKey(), an extended key
// arriving as 0 followed by its scan code.
//
// The terminal is opened on first use. A run whose caller is on that same terminal (a door started on
// a pseudo-terminal with /STDIO) has no local keyboard. Tests switch to a scripted keyboard and feed it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/key_decoder.h"

namespace vt {

bool localKeyWaiting();
// The next key, or 0 when none is waiting (an extended key also starts with 0: check localKeyWaiting).
uint8_t readLocalKey();
void discardLocalKeys();
// Mouse reports from the terminal (reporting is switched on by consoleSetMouseReporting).
bool localMouseWaiting();
MouseReport readLocalMouse();
// The next mouse report came before the next key.
bool localMouseBeforeKey();

// Descriptor to include in waits (-1 when there is none), and how long a wait may last before a lone
// ESC must be decided (-1: no limit).
int localKeyboardFd();
int localKeyboardTimeoutMs();

// Reads from this descriptor, which is already in raw mode and stays owned by the caller.
void useLocalKeyboardFd(int fd);
// No local keyboard in this run.
void disableLocalKeyboard();
// Gives the terminal back as it was found.
void closeLocalKeyboard();

// Keys typed at another terminal that watches this node (platform/node_watch.h), already PC keys.
// They come after the console's own keys and also in a run that has no local keyboard.
void pushLocalKeys(std::string_view pcKeys);

// Tests: a keyboard that returns only what feedLocalKeys() typed (terminal bytes, decoded as above).
void useScriptedLocalKeyboard();
void feedLocalKeys(std::string_view terminalBytes);

}  // namespace vt
