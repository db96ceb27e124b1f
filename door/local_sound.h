// The sysop's local sound switch, kept in LocSnd.Flg: a single digit, 1 for on.
#pragma once

namespace vt {

// On only when LocSnd.Flg exists and its first line holds the number 1.
bool localSoundFlag();

}  // namespace vt
