// Forming an alliance that the player then does not name. Its number is claimed in Vt4471.Aly before
// the name is asked (alliance_file.h: claimAllianceNo), so no other node can form an alliance under the
// same number meanwhile; a player who leaves the name empty (or hangs up) has formed nothing, and the
// claim is taken back: the record goes back to what it was, or reads as never formed.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

// The whole alliance file as it is now (empty when missing).
std::string allianceFileBytes();
// Puts record n back as `before` (the whole file before the claim) held it, provided the record on
// disk is still this chief's unnamed claim of today.
void withdrawAllianceClaim(int n, uint8_t chief, const std::string& before);

}  // namespace vt
