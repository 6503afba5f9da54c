// The player's own folders, as the system names them: one small file per system answers it.
#pragma once

#include <string>

namespace qd {

// The folder where the player's data for the program `name` belongs, ending in the path
// separator; "" when the system names none. The folder is not made here.
std::string UserDataFolder(const std::string& name);

}  // namespace qd
