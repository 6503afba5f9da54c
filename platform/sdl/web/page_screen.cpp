// The SDL platform's screen in a browser page: the page's canvas, of any size.
#include "platform/sdl/system_screen.h"

#include <algorithm>

namespace qd {

uint32_t WarningWindowFlags() {
  // A resizable window follows the canvas' size, which the page gives it.
  return SDL_WINDOW_RESIZABLE;
}

bool HidesGameDuringWarning() {
  return false;
}

ScreenSize ScreenForGame(ScreenSize display) {
  // The page enlarges or shrinks the 800x600 picture to a canvas of any size, and a page
  // cannot change the screen's mode: a screen smaller than the picture (a phone) shows the
  // whole game, so the desktop's warning that the game cannot start there would be wrong.
  constexpr int32_t kPictureW = 800;
  constexpr int32_t kPictureH = 600;
  return ScreenSize{std::max(display.width, kPictureW), std::max(display.height, kPictureH)};
}

}  // namespace qd
