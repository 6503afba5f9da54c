// The SDL platform's screen on a desktop: the display itself, warnings in their own window.
#include "platform/sdl/system_screen.h"

namespace qd {

uint32_t WarningWindowFlags() {
  // An ordinary top-level window: in the taskbar and in Alt+Tab, so a player who switched
  // away finds it again (a tool window would be left out of both).
  return SDL_WINDOW_ALWAYS_ON_TOP;
}

bool HidesGameDuringWarning() {
  return true;
}

ScreenSize ScreenForGame(ScreenSize display) {
  return display;
}

}  // namespace qd
