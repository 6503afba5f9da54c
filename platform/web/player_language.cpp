// The player's language in a browser page: the browser's first preferred language.
#include "platform/player_language.h"

extern "C" int qd_browser_reads_japanese();  // language.js

namespace qd {

bool PlayerReadsJapanese() {
  return qd_browser_reads_japanese() != 0;
}

}  // namespace qd
