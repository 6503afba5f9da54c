// The SDL platform's screen on a desktop: the display itself, warnings in their own window.
#include "platform/sdl/system_screen.h"

namespace qd {

uint32_t WarningWindowFlags() {
  return SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
}

ScreenSize ScreenForGame(ScreenSize display) {
  return display;
}

}  // namespace qd
