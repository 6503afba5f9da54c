// Which language the player reads on Windows: the language of the user interface.
#include <windows.h>

#include "platform/player_language.h"

namespace qd {

bool PlayerReadsJapanese() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

}  // namespace qd
