// Which language the player reads, as the system says: one small file per system answers it.
#pragma once

namespace qd {

// Whether the player's system speaks Japanese to them; the warnings then stand alone, without
// the English line under them.
bool PlayerReadsJapanese();

}  // namespace qd
