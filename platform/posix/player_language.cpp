// The player's language on Linux and other POSIX systems: the locale of messages.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/player_language.h"

namespace qd {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the language of
// messages, as the C library reads it; a name such as "ja_JP.UTF-8" or "ja" is Japanese.
bool PlayerReadsJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

}  // namespace qd
