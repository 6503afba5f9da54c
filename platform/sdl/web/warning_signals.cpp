// Close requests and signals in a browser page: neither exists there.
#include "platform/sdl/warning_signals.h"

namespace qd {

void RouteCloseRequestsToQuit() {
  // Closing the tab ends the page at once; nothing reaches the program first.
}

struct EndOnSignalDuringWarning::Saved {};

// A page receives no signals: the warning stays until the player closes it or the tab.
EndOnSignalDuringWarning::EndOnSignalDuringWarning() = default;

EndOnSignalDuringWarning::~EndOnSignalDuringWarning() = default;

}  // namespace qd
