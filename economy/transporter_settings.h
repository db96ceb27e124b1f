// The sysop's setting for the transporter: the privileged name, one line in Privname.Txt of the game
// directory. A missing file or an empty line gives the privilege to nobody.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The name with blanks trimmed; "" when none is set.
std::string privilegedName();
// Whether the user name contains the privileged name; never for an empty setting.
bool hasPrivilegedName(std::string_view userName);

}  // namespace vt
